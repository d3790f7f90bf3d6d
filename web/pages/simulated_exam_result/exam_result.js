// The exam result's rules: which advice and banner show, and the four answer figures.
import { asCount } from '../question_result/result_common';

// Papers of this type are shown without advice and without the promotional banner.
const PLAIN_PAPER_TYPE = 36;

const isPlainPaper = (result) => Number(result.type) === PLAIN_PAPER_TYPE;

const isBelowFullMarks = (result) => Number(result.score) !== Number.parseInt(result.total_scores, 10);

// { points, suggestion }: the key points to improve (or ''), and which advice follows them:
// 'points' (check the key points, then the dedicated bank), 'plain' (read the explanations) or ''.
export function adviceOf(result) {
  if (isPlainPaper(result)) return { points: '', suggestion: '' };
  const points = typeof result.error_chapter_points === 'string' ? result.error_chapter_points.trim() : '';
  if (!isBelowFullMarks(result)) return { points, suggestion: '' };
  return { points, suggestion: points ? 'points' : 'plain' };
}

export function showsBanner(result) {
  return Boolean(result.banner_image) && !isPlainPaper(result);
}

export function answerFigures(result) {
  const right = asCount(result.right_num);
  const wrong = asCount(result.error_num);
  return [
    { key: 'total', value: right + wrong, label: '累计答题', color: '#333333' },
    { key: 'right', value: right, label: '回答正确', color: '#4CD964' },
    { key: 'wrong', value: wrong, label: '回答错误', color: '#FF3B30' },
    { key: 'unanswered', value: asCount(result.un_finish_num), label: '未作答', color: '#8E8E93' },
  ];
}
