import { answerReport, questionsApi } from '../../../api/questions.js';
import { describeCalls } from './call_table.js';

// A record opened from chapter 3; its paper id 0 means "none" and stays out.
const record = { id: 'q7', chapter_menu_id: 3, examination_paper_id: 0, user_answer: 'B' };
// The session's parameters still carry the route's token; the call's token is the latest.
const params = { method: 'chapter_questions', exam_mode: 1, param_data: 'route' };

describeCalls('questions', questionsApi, [
  ['a window of the set', (api) => api.list({ ...params, answer_position: 11 }),
    'POST api', 'questions/list', { ...params, answer_position: 11 }],
  ['closing a window: the latest token wins over the route\'s', (api) => api.closeWindow(params, record, 'fresh'),
    'POST api', 'questions/node_result_v2', { method: 'chapter_questions', exam_mode: 1, chapter_question_id: 'q7', param_data: 'fresh', chapter_menu_id: 3 }],
  ['an answer report: the latest token, the position and context of its record', (api) => api.answer(answerReport(params, { ...record, index: 4 }, 'B', 'fresh')),
    'POST api', 'questions/answer_question', { ...params, param_data: 'fresh', answer_position: 4, chapter_question_id: 'q7', answer: 'B', chapter_menu_id: 3 }],
  ['redo of a choice', (api) => api.reset({ record, params, paramData: 'fresh' }),
    'POST api', 'questions/reset_single_question', { ...params, param_data: 'fresh', chapter_question_id: 'q7', chapter_menu_id: 3 }],
  // Without a token from the set none goes, not even the route's.
  ['redo of a written answer, before any token', (api) => api.reset({ record, params, paramData: undefined, text: true }),
    'POST api', 'questions/reset_single_question', { method: 'chapter_questions', exam_mode: 1, param_data: undefined, chapter_question_id: 'q7', chapter_menu_id: 3, answer_status: -1 }],
  ['collect', (api) => api.collect(record, 1, 'fresh'),
    'GET api', 'collect_questions/collect', { chapter_question_id: 'q7', is_add: 1, chapter_menu_id: 3, param_data: 'fresh' }],
  ['uncollect without a token', (api) => api.collect(record, 0, ''),
    'GET api', 'collect_questions/collect', { chapter_question_id: 'q7', is_add: 0, chapter_menu_id: 3 }],
  ['question-type help', (api) => api.styleHelp({ id: 5, examination_paper_id: 8 }),
    'POST api', 'chapter_questions/style_explains', { chapter_question_id: 5, examination_paper_id: 8 }],
  ['a card page', (api) => api.card({ method: 'm', current_position: 101, param_data: 'fresh' }),
    'POST api', 'questions/card', { method: 'm', current_position: 101, param_data: 'fresh' }],
  ['clearing the card on the practice screen: the set\'s token over the route\'s', (api) => api.resetCard(params, 'fresh'),
    'POST api', 'questions/card_reset', { ...params, param_data: 'fresh' }],
  ['clearing the card from the result screen, whose route holds the token', (api) => api.resetCard(params),
    'POST api', 'questions/card_reset', params],
  ['the set\'s result', (api) => api.setResult(params), 'POST api', 'questions/node_result_v3', params],
  ['the daily result takes three fields of its route', (api) => api.dailyResult({ method: 'daily_exercise_questions', exam_mode: 2, param_data: 't', title: 'x' }),
    'POST wxcx', 'questions/node_result', { method: 'daily_exercise_questions', exam_mode: 2, param_data: 't' }],
  ['the daily courses', (api) => api.dailyCourses(), 'POST wxcx', 'questions/daily_exercise_course', undefined],
  ['choosing the daily courses', (api) => api.setDailyCourses('1,2'),
    'POST wxcx', 'questions/set_daily_exercise_course', { course_ids: '1,2' }],
]);
