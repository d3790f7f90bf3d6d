// The mock exam's own side of an attempt's question set: the window fields of the exam
// screen (pages and time left), the hand-in check and the hand-in that scores the attempt.
import { ok, fail } from '../envelope.js';
import { templateAt } from '../data/practice-sets.js';
import { STATUS } from '../practice-records.js';
import { attemptsOf, isOpen, resultLink } from './exams.js';
import { openSet } from './practice.js';

export const EXAM_METHOD = 'simulated_examination_questions';

function attemptOf({ session, store }, set) {
  const { attemptId, id: paperId } = set.paper;
  return attemptsOf(store, session).find((a) => a.id === attemptId && a.paperId === paperId) ?? null;
}

// The clock starts with the attempt's first window; the time left never goes below 0.
// A handed-in attempt opens no more windows.
export function examWindowFields(ctx, set, from, windowSize) {
  if (set.method !== EXAM_METHOD) return { fields: {} };
  const attempt = attemptOf(ctx, set);
  if (!attempt) return { failure: fail(1, '考试记录不存在') };
  if (!isOpen(attempt)) return { failure: fail(1, '本场考试已交卷') };
  attempt.deadline ??= Date.now() + set.paper.total_duration * 60_000;
  return {
    fields: {
      examination_name: set.paper.examination_name,
      current_page: Math.floor((from - 1) / windowSize) + 1,
      total_page: Math.ceil(set.size / windowSize),
      remaining_time_exam: Math.max(0, Math.round((attempt.deadline - Date.now()) / 1000)),
    },
  };
}

// The paper's question types take the positions in order; every question is worth the
// same share of the full marks. Unanswered questions count as not done, not as wrong.
export function scoreAttempt(set, records) {
  const { paper } = set;
  const perQuestion = paper.total_scores / set.size;
  const weakPoints = new Set();
  const figures = { right_num: 0, error_num: 0, un_finish_num: 0, per_type: [] };
  let position = 1;
  for (const type of paper.question_types) {
    let right = 0;
    for (const end = position + type.num; position < end; position += 1) {
      const status = records.statusAt(position);
      if (status === STATUS.right) {
        right += 1;
        continue;
      }
      if (status === STATUS.unanswered) figures.un_finish_num += 1;
      else figures.error_num += 1;
      weakPoints.add(templateAt(set, position).chapter_point_content);
    }
    figures.right_num += right;
    figures.per_type.push([right, type.num, Math.round(right * perQuestion)]);
  }
  const score = figures.per_type.reduce((sum, [, , typeScore]) => sum + typeScore, 0);
  return { ...figures, score, error_chapter_points: [...weakPoints].filter(Boolean).slice(0, 3).join('、') };
}

// Runs `act` on the attempt behind the payload's exam set, replying OK or the failure.
const onAttempt = (act) => (ctx) => {
  const opened = openSet(ctx);
  if (opened.failure) return opened.failure;
  if (opened.set.method !== EXAM_METHOD) return fail(1, '不是模拟考试');
  const attempt = attemptOf(ctx, opened.set);
  return attempt ? act({ ...opened, attempt }) : fail(1, '考试记录不存在');
};

export const routes = [
  {
    family: 'api', method: 'POST', path: 'simulated_examination_papers/submission_inspection', auth: 'device',
    handle: onAttempt(({ records }) => ok({ not_done_num: records.counts().unfinish_num })),
  },
  {
    family: 'api', method: 'POST', path: 'simulated_examination_papers/hand_examination_paper', auth: 'device',
    handle: onAttempt(({ set, records, attempt }) => {
      if (!isOpen(attempt)) return fail(1, '本场考试已交卷');
      Object.assign(attempt, scoreAttempt(set, records), { status: 1 });
      return ok({ url: resultLink(attempt) });
    }),
  },
];
