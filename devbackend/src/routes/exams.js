// Mock exams (subject list, paper detail, starting an attempt, the exam result) and the
// result figures of practice sets and daily exercises.
import { ok, fail } from '../envelope.js';
import {
  DAILY_GUIDE_TEXT, DAILY_RESULTS, EXAM_BANNER, EXAM_PAPERS, EXAM_RECOMMEND, PRACTICE_RESULTS, SEED_ATTEMPTS,
  findPaper, practiceCards,
} from '../data/exam_results.js';

const FIRST_NEW_ATTEMPT_ID = 9101;

// Attempts live on the session's store context, so a backend reset brings the seeds back.
export function attemptsOf(store, session) {
  const ctx = store.context(session);
  if (!ctx.examAttempts) ctx.examAttempts = SEED_ATTEMPTS.map((attempt) => ({ ...attempt }));
  return ctx.examAttempts;
}

export const isOpen = (attempt) => attempt.status === 2;

const detailLink = (paper) => `app://simulated_examination_paper/detail?examination_config_id=${paper.id}${paper.year ? `&year=${paper.year}` : ''}`;
const resumeLink = (attempt) => `app://questions/list?method=simulated_examination_questions&exam_mode=3&examination_config_id=${attempt.paperId}&examination_paper_id=${attempt.id}`;
export const resultLink = (attempt) => `app://simulated_examination_paper/complete_result?examination_paper_id=${attempt.id}`;

function nowText() {
  return new Date().toISOString().slice(0, 16).replace('T', ' ');
}

// An open attempt is resumed rather than doubled.
function startAttempt(attempts, paper) {
  const open = attempts.find((attempt) => attempt.paperId === paper.id && isOpen(attempt));
  if (open) return ok({ url: resumeLink(open) });
  const id = Math.max(FIRST_NEW_ATTEMPT_ID - 1, ...attempts.map((a) => a.id)) + 1;
  const attempt = { id, paperId: paper.id, status: 2, score: 0, examination_date: nowText() };
  attempts.push(attempt);
  return ok({ url: resumeLink(attempt) });
}

function subjectRow(paper, attempts) {
  const scores = attempts.filter((a) => a.paperId === paper.id && !isOpen(a)).map((a) => a.score);
  return {
    name: paper.subject_name,
    score_content: scores.length ? `最高分：${Math.max(...scores)}分` : '还未参加考试',
    url: detailLink(paper),
  };
}

const DETAIL_FIELDS = ['examination_name', 'subject_name', 'total_scores', 'pass_scores', 'total_duration', 'question_types', 'day_number'];

function paperDetail(paper, attempts) {
  const own = attempts.filter((a) => a.paperId === paper.id).sort((a, b) => b.examination_date.localeCompare(a.examination_date));
  const open = own.find(isOpen);
  return {
    ...Object.fromEntries(DETAIL_FIELDS.filter((name) => paper[name] !== undefined).map((name) => [name, paper[name]])),
    examination_papers: own.map((a) => ({
      examination_date: a.examination_date, status: a.status, score: a.score, url: isOpen(a) ? resumeLink(a) : resultLink(a),
    })),
    url: open ? resumeLink(open) : '',
    bnt_text: open ? '继续考试' : '开始考试',
  };
}

function examResult(paper, attempt) {
  const figures = { right_num: 0, error_num: 0, un_finish_num: 0, error_chapter_points: '', per_type: [], ...attempt };
  const pointsToImprove = figures.error_chapter_points !== '';
  return {
    title: `${paper.examination_name} 成绩`,
    subject_name: paper.subject_name,
    total_duration: paper.total_duration,
    score: figures.score,
    total_scores: paper.total_scores,
    ...(paper.pass_scores !== undefined && { pass_scores: paper.pass_scores }),
    type: paper.type,
    error_chapter_points: figures.error_chapter_points,
    ...EXAM_BANNER,
    question_types: figures.per_type.map(([right, total, score], i) => ({
      style_name: paper.question_types[i].style_name, right_num: right, total_nums: total, total_score: score,
    })),
    right_num: figures.right_num,
    error_num: figures.error_num,
    un_finish_num: figures.un_finish_num,
    ...(pointsToImprove && { recommend: EXAM_RECOMMEND }),
    left_bnt_text: '再考一次',
    left_bnt_url: 'restart',
    right_bnt_text: '分享成绩',
    right_bnt_url: 'share',
  };
}

function findAttempt({ payload, session, store }) {
  return attemptsOf(store, session).find((a) => a.id === Number(payload.examination_paper_id)) ?? null;
}

// The ids that name a practice set, for the card links back into it.
function setQueryOf(payload) {
  const names = Object.keys(payload).filter((name) => name === 'method' || (name.endsWith('_id') && name !== 'examination_id'));
  return new URLSearchParams(names.map((name) => [name, payload[name]])).toString();
}

// A daily set of the practice samples finishes here with its own token: the session's first
// result is a first exercise, later ones take turns at rising, falling and staying equal.
const LATER_DAILY = ['daily_rise', 'daily_fall', 'daily_equal'];

function nextDailyResult(store, session) {
  const ctx = store.context(session);
  const done = ctx.dailyResultsShown ?? 0;
  ctx.dailyResultsShown = done + 1;
  return DAILY_RESULTS[done === 0 ? 'daily_first' : LATER_DAILY[(done - 1) % LATER_DAILY.length]];
}

function practiceKind(payload) {
  if (payload.paper_id) return 'paper';
  return payload.chapter_point_id ? 'point' : 'chapter';
}

export const routes = [
  {
    family: 'api', method: 'POST', path: 'simulated_examination_papers/examination_subjects', auth: 'device',
    handle({ session, store }) {
      const exam = store.currentExam(session);
      const attempts = attemptsOf(store, session);
      return ok({
        examination_name: `${exam.name} 模拟考场`,
        examination_subjects: EXAM_PAPERS.filter((p) => p.examId === exam.id).map((p) => subjectRow(p, attempts)),
      });
    },
  },
  {
    family: 'api', method: 'POST', path: 'simulated_examination_papers/details', auth: 'device',
    handle({ payload, session, store }) {
      const paper = findPaper(payload.examination_config_id);
      return paper ? ok(paperDetail(paper, attemptsOf(store, session))) : fail(1, '试卷不存在');
    },
  },
  {
    family: 'api', method: 'POST', path: 'simulated_examination_papers/start_exam', auth: 'user',
    handle({ payload, session, store }) {
      const paper = findPaper(payload.examination_config_id);
      return paper ? startAttempt(attemptsOf(store, session), paper) : fail(1, '试卷不存在');
    },
  },
  {
    family: 'api', method: 'POST', path: 'simulated_examination_papers/check_paper_last', auth: 'user',
    handle(ctx) {
      const attempt = findAttempt(ctx);
      if (!attempt) return fail(1, '考试记录不存在');
      const paper = findPaper(attempt.paperId);
      return ok({
        params: paper.id,
        ...(paper.day_number && { message: `每天每个科目只能进行${paper.day_number}次考试，确定开始新的考试吗？` }),
      });
    },
  },
  {
    family: 'api', method: 'POST', path: 'simulated_examination_papers/complete_result_v2', auth: 'device',
    handle(ctx) {
      const attempt = findAttempt(ctx);
      if (!attempt) return fail(1, '考试记录不存在');
      if (isOpen(attempt)) return fail(1, '本场考试尚未交卷');
      return ok(examResult(findPaper(attempt.paperId), attempt));
    },
  },
  {
    family: 'api', method: 'POST', path: 'questions/node_result_v3', auth: 'device',
    handle({ payload }) {
      if (!payload.method) return fail(1, '缺少参数method');
      // A paper's right_num is its score, so the kind's own figures win over the card tally.
      return ok({ ...practiceCards(setQueryOf(payload)), ...PRACTICE_RESULTS[practiceKind(payload)] });
    },
  },
  {
    family: 'wxcx', method: 'POST', path: 'questions/node_result', auth: 'device',
    handle({ payload, session, store }) {
      if (!payload.method) return fail(1, '缺少参数method');
      const result = DAILY_RESULTS[payload.param_data] ?? nextDailyResult(store, session);
      return ok({
        ...result,
        examination_btn_guide_text: result.is_high_standard ? DAILY_GUIDE_TEXT : '',
        analysis_url: `app://questions/daily_exercise_analysis?param_data=${payload.param_data}&exam_mode=${payload.exam_mode ?? ''}`,
      });
    },
  },
];
