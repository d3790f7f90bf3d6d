import { describe, expect, it } from 'vitest';
import { adviceOf, answerFigures, showsBanner } from '@/pages/simulated_exam_result/exam_result';

const POINTS = '药物的结构与作用';

describe('exam result', () => {
  it.each([
    ['below full marks with points', { score: 86, total_scores: 120, error_chapter_points: POINTS }, { points: POINTS, suggestion: 'points' }],
    ['below full marks without points', { score: 86, total_scores: 120, error_chapter_points: '' }, { points: '', suggestion: 'plain' }],
    ['below full marks, points absent', { score: 86, total_scores: 120 }, { points: '', suggestion: 'plain' }],
    ['full marks with points', { score: 100, total_scores: 100, error_chapter_points: POINTS }, { points: POINTS, suggestion: '' }],
    ['full marks without points', { score: 100, total_scores: 100 }, { points: '', suggestion: '' }],
    ['full marks as text with decimals', { score: '100', total_scores: '100.0' }, { points: '', suggestion: '' }],
    ['a half mark short', { score: 99.5, total_scores: 100 }, { points: '', suggestion: 'plain' }],
    ['type 36 below full marks with points', { type: 36, score: 50, total_scores: 100, error_chapter_points: POINTS }, { points: '', suggestion: '' }],
    ['type 36 as text', { type: '36', score: 50, total_scores: 100 }, { points: '', suggestion: '' }],
  ])('advises for %s', (_label, result, advice) => {
    expect(adviceOf(result)).toEqual(advice);
  });

  it.each([
    [{ banner_image: 'data:x', type: 1 }, true],
    [{ banner_image: 'data:x', type: 36 }, false],
    [{ banner_image: '', type: 1 }, false],
    [{ type: 1 }, false],
  ])('shows the banner of %j: %s', (result, shown) => {
    expect(showsBanner(result)).toBe(shown);
  });

  it('sums answered questions from right and wrong, in the four colours', () => {
    expect(answerFigures({ right_num: '62', error_num: 50, un_finish_num: 8 }).map((f) => [f.value, f.label, f.color])).toEqual([
      [112, '累计答题', '#333333'], [62, '回答正确', '#4CD964'], [50, '回答错误', '#FF3B30'], [8, '未作答', '#8E8E93'],
    ]);
    expect(answerFigures({}).map((f) => f.value)).toEqual([0, 0, 0, 0]);
  });
});
