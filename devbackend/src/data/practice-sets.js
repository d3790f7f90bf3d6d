// Question sets behind the catalogue's practice links: a chapter, a past paper, a
// chapter point or an exam's daily exercise names its set by `method` and its id. The catalogue's own figures give
// the set's size and how much of it the sample user has done, so lists, card and
// resume position agree. A question's id encodes its set and position, so calls that
// name only `chapter_question_id` (collect, type help) find the question.
import { findChapter, findPaper } from './courses.js';
import { findPoint } from './banks.js';
import { findExam } from './exams.js';
import { findPaper as findExamPaper } from './exam_results.js';
import { poolFor } from './practice-questions.js';
import { QR_ALERT, SHARE_ALERT } from './practice-alerts.js';

const KINDS = {
  chapter_questions: {
    prefix: 1, idParam: 'chapter_menu_id', find: findChapter, finish: 'app://questions/complete_result', showNode: 1,
    describe: (c) => ({ name: c.name, size: c.total_num, done: c.do_num, right: c.right_num, contextIds: { chapter_menu_id: c.id } }),
  },
  year_questions: {
    prefix: 2, idParam: 'paper_id', find: findPaper, finish: 'app://questions/complete_result', showNode: 0,
    describe: (p) => ({ name: p.name, size: p.total_num, done: p.all_num, right: p.right_num, contextIds: { examination_paper_id: p.id } }),
  },
  chapter_point_questions: {
    prefix: 3, idParam: 'chapter_point_id', find: findPoint, finish: 'app://questions/point_result', showNode: 1,
    // Points carry no right count: four in five of the done questions were right.
    describe: (p) => ({ name: p.chapter_point_title, size: p.all_num, done: p.do_num, right: Math.round(p.do_num * 0.8), contextIds: {} }),
  },
  // Ten questions a day, finished on the daily result screen.
  daily_exercise_questions: {
    prefix: 4, idParam: 'examination_id', finish: '/pages/node_result/index', showNode: 0,
    find: (id) => findExam(id) && poolFor(id) && { ...findExam(id), examId: id },
    describe: () => ({ name: '每日一练', size: 10, done: 0, right: 0, contextIds: {} }),
  },
  // One attempt at a mock-exam paper: its own fresh set, as long as the paper's question
  // types add up to. The code carries the paper (three digits) before the attempt, so a
  // question id names both without a session.
  simulated_examination_questions: {
    prefix: 5, idParam: 'examination_paper_id', finish: '', showNode: 0,
    find: (attemptId, params) => {
      const paper = findExamPaper(params.examination_config_id);
      return paper && attemptId > 0 && { ...paper, attemptId };
    },
    digits: (record) => `${record.id}${record.attemptId}`,
    params: (digits) => ({ examination_config_id: digits.slice(0, 3), examination_paper_id: digits.slice(3) }),
    describe: (p) => ({
      name: p.examination_name,
      size: p.question_types.reduce((sum, type) => sum + type.num, 0),
      done: 0,
      right: 0,
      contextIds: { examination_paper_id: p.attemptId },
      paper: p,
    }),
  },
};

const PREFIXES = Object.fromEntries(Object.entries(KINDS).map(([method, kind]) => [kind.prefix, method]));

// Promotion popups of a few sets, shown when a set is opened.
const ALERTS = { 'chapter_questions:1201': QR_ALERT, 'year_questions:2123': SHARE_ALERT };

// Positions fit in four digits: the largest set holds 5,000 questions.
const POSITIONS = 10000;

// The set that `params` name ({method, chapter_menu_id | paper_id | chapter_point_id}),
// or null when the method or id is unknown.
export function findSet(params) {
  const kind = Object.hasOwn(KINDS, params.method) ? KINDS[params.method] : null;
  const id = Number(params[kind?.idParam]);
  const record = kind && Number.isInteger(id) && kind.find(id, params);
  if (!record) return null;
  const digits = kind.digits ? kind.digits(record) : String(id);
  const code = Number(`${kind.prefix}${digits}`);
  const idQuery = new URLSearchParams(kind.params ? kind.params(digits) : { [kind.idParam]: id });
  return {
    ...kind.describe(record),
    key: `${params.method}:${digits}`,
    query: `method=${params.method}&${idQuery}`,
    method: params.method,
    code,
    examId: record.examId,
    finish: kind.finish,
    showNode: kind.showNode,
    alert: ALERTS[`${params.method}:${id}`] ?? null,
  };
}

// The set and position of a question id, or null.
export function locateQuestion(questionId) {
  const id = Number(questionId);
  if (!Number.isSafeInteger(id) || id <= 0) return null;
  const position = id % POSITIONS;
  const code = String(Math.floor(id / POSITIONS));
  const method = PREFIXES[code[0]];
  const kind = method && KINDS[method];
  const set = kind && findSet({ method, ...(kind.params ? kind.params(code.slice(1)) : { [kind.idParam]: code.slice(1) }) });
  return set && position >= 1 && position <= set.size ? { set, position } : null;
}

export const questionId = (set, position) => set.code * POSITIONS + position;

// The template behind a position (one-based).
export const templateAt = (set, position) => {
  const pool = poolFor(set.examId);
  return pool[(position - 1) % pool.length];
};

// The sample user's earlier answers: the first `done` positions, `right` of them right,
// the wrong ones spread evenly among them.
export function sampleAnswers(set, wrongAnswer) {
  const done = Math.min(set.done, set.size);
  const wrong = Math.max(done - set.right, 0);
  const answers = [];
  for (let position = 1; position <= done; position += 1) {
    const isWrong = Math.floor((position * wrong) / done) !== Math.floor(((position - 1) * wrong) / done);
    const template = templateAt(set, position);
    answers.push({ position, answer: isWrong ? wrongAnswer(template) : template.answer });
  }
  return answers;
}
