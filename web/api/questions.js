// Questions of a set and the user's answers to them: the set's windows and summaries, the
// answer card, redo, collect, question-type help, and the daily exercise.
import { requestLayer } from './request_layer';
import { contextIds, withToken } from './question_context';

const question = (record) => ({ chapter_question_id: record.id, ...contextIds(record) });

// The report of one answer, as the answer queue keeps and later sends it through `answer`.
export function answerReport(params, record, answer, paramData) {
  return { ...params, param_data: paramData, answer_position: record.index, chapter_question_id: record.id, answer, ...contextIds(record) };
}

export function questionsApi(request = requestLayer) {
  const post = (path, params) => request.postApiRequest(path, params);
  return {
    // `params`: the session's, with its token and the window's position already in.
    list: (params) => post('questions/list', params),
    // Closing the loaded window after its `last` record, before the next one loads.
    closeWindow: (params, last, paramData) => post('questions/node_result_v2', {
      ...params, chapter_question_id: last.id, param_data: paramData, ...contextIds(last),
    }),
    answer: (params) => post('questions/answer_question', params),
    // `text`: the record takes a written answer, which the backend clears with answer_status -1.
    reset({ record, params, paramData, text = false }) {
      const query = { ...params, param_data: paramData, ...question(record) };
      if (text) query.answer_status = -1;
      return post('questions/reset_single_question', query);
    },
    collect: (record, isAdd, paramData) => request.getApiRequest('collect_questions/collect',
      withToken({ chapter_question_id: record.id, is_add: isAdd, ...contextIds(record) }, paramData)),
    styleHelp: (record) => post('chapter_questions/style_explains', question(record)),
    // `query`: the card pager's, with its position and token.
    card: (query) => post('questions/card', query),
    resetCard: (params, paramData) => post('questions/card_reset', withToken(params, paramData)),
    setResult: (params) => post('questions/node_result_v3', { ...params }),
    dailyResult: ({ method, exam_mode, param_data }) => request.postRequest('questions/node_result', { method, exam_mode, param_data }),
    dailyCourses: () => request.postRequest('questions/daily_exercise_course'),
    setDailyCourses: (courseIds) => request.postRequest('questions/set_daily_exercise_course', { course_ids: courseIds }),
  };
}

export const questions = questionsApi();
