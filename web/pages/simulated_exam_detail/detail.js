// The paper detail as the screen lays it out: the head lines, the rules and the attempts.
import { fullMarksLine } from '../question_result/result_common';

const OPEN_ATTEMPT = 2;

const hasYear = (options) => options?.year !== undefined && options.year !== null && String(options.year) !== '';

export function rulesLines(options, dayNumber) {
  const middle = hasYear(options)
    ? `2.每天每个科目只能进行${dayNumber ?? ''}次考试`
    : '2.可以多次重复考试，每次考试只有一次交卷机会';
  return ['1.提交试卷后，显示分数及答案解析', middle, '3.考试中途退出会保留做题记录'];
}

export function attemptLabel(attempt) {
  return Number(attempt.status) === OPEN_ATTEMPT ? '继续考试 >' : `${attempt.score ?? ''}分 >`;
}

export function detailView(detail, options) {
  const types = Array.isArray(detail.question_types) ? detail.question_types : [];
  const attempts = Array.isArray(detail.examination_papers) ? detail.examination_papers : [];
  return {
    name: detail.examination_name ?? '',
    subjectLine: `考试科目：${detail.subject_name ?? ''}`,
    marksLine: `${fullMarksLine(detail.total_scores, detail.pass_scores)} 时间：${detail.total_duration ?? ''}分钟`,
    types: types.map((type) => ({ name: type.style_name ?? '', num: type.num ?? '' })),
    rules: rulesLines(options, detail.day_number),
    attempts: attempts.map((attempt) => ({ date: attempt.examination_date ?? '', label: attemptLabel(attempt), url: attempt.url ?? '' })),
    resumeUrl: detail.url ?? '',
    buttonText: detail.bnt_text ?? '',
  };
}
