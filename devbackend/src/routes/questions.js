// A question set for the practice screens: every chapter point, chapter or paper draws
// on its exam's sample questions, with the answers given so far in this session.
import { ok, fail } from '../envelope.js';
import { findExam } from '../data/exams.js';
import { questionsFor } from '../data/questions.js';

// The ids that tell one set from another; everything else in the payload is left alone.
const SET_KEYS = ['method', 'chapter_point_id', 'chapter_menu_id', 'paper_id', 'course_id'];

function setQuery(payload) {
  return new URLSearchParams(SET_KEYS.filter((name) => payload[name] !== undefined).map((name) => [name, payload[name]])).toString();
}

const setKey = setQuery;

function examOf({ payload, session, store }) {
  return findExam(payload.examination_id) ?? store.currentExam(session);
}

export const routes = [
  {
    family: 'api', method: 'POST', path: 'questions/list', auth: 'device',
    handle(ctx) {
      const { payload, session, store } = ctx;
      if (!payload.method) return fail(1, '缺少参数method');
      const exam = examOf(ctx);
      const key = setKey(payload);
      const answers = store.answers(session, key);
      const questions = questionsFor(exam.id, {
        chapterMenuId: Number(payload.chapter_menu_id ?? 0),
        paperId: Number(payload.paper_id ?? 0),
        chapterName: exam.name,
      }).map((q) => ({ ...q, user_answer: answers.get(String(q.id)) ?? '' }));
      const position = Math.min(Math.max(Number(payload.answer_position) || 1, 1), Math.max(questions.length, 1));
      return ok({
        chapter_questions: questions,
        total_entries: questions.length,
        answer_position: position,
        no_skip_next: 1,
        param_data: Buffer.from(key).toString('base64'),
        url: `app://questions/complete_result?${setQuery(payload)}`,
        examination_name: exam.name,
        is_show_node: 1,
        show_score: 0,
      });
    },
  },
  {
    family: 'api', method: 'POST', path: 'questions/answer_question', auth: 'device',
    handle({ payload, session, store }) {
      if (!payload.chapter_question_id || payload.answer === undefined) return fail(1, '缺少答题参数');
      store.answers(session, setKey(payload)).set(String(payload.chapter_question_id), String(payload.answer));
      return ok();
    },
  },
];
