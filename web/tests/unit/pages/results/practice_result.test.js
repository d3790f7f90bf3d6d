import { describe, expect, it } from 'vitest';
import { cardState, practiceResultView } from '@/pages/question_result/practice_result';
import { backendButtons, fullMarksLine } from '@/pages/question_result/result_common';

describe('practice result', () => {
  it('shows a paper as its score with the full marks, anything else as accuracy', () => {
    const paper = practiceResultView({ is_paper: 1, right_num: 72, right_rate: 60, total_scores: 120, pass_scores: 72 });
    expect([paper.isPaper, paper.headline, paper.caption]).toEqual([true, '72分', '总分：120分 / 及格线：72分']);
    const set = practiceResultView({ is_paper: 0, right_num: 6, right_rate: 60, total_scores: 120 });
    expect([set.isPaper, set.headline, set.caption]).toEqual([false, '60%', '正确率']);
    expect(practiceResultView({ is_paper: '1', right_num: 0 }).headline).toBe('0分');
  });

  it.each([
    [120, 72, '总分：120分 / 及格线：72分'],
    [100, undefined, '总分：100分'],
    [100, '', '总分：100分'],
    [100, 0, '总分：100分'],
    ['100', '60', '总分：100分 / 及格线：60分'],
  ])('writes full marks %j with pass mark %j as %j', (total, pass, line) => {
    expect(fullMarksLine(total, pass)).toBe(line);
  });

  it.each([
    [1, 'right'], ['1', 'right'], [-1, 'unanswered'], ['-1', 'unanswered'], [0, 'wrong'], [2, 'wrong'], [undefined, 'wrong'],
  ])('reads card status %j as %s', (status, state) => {
    expect(cardState(status)).toBe(state);
  });

  it('keeps card positions and links, and counts as numbers', () => {
    const view = practiceResultView({
      right_num: '5', error_num: 3, un_finish_num: undefined, e_book_point_title: '本章答题卡',
      cards: [{ answer_position: 1, status: 1, url: 'app://a' }, { answer_position: 2, status: 2 }],
    });
    expect(view.counts).toEqual({ right: 5, wrong: 3, unanswered: 0 });
    expect(view.cardTitle).toBe('本章答题卡');
    expect(view.cards).toEqual([{ position: 1, state: 'right', url: 'app://a' }, { position: 2, state: 'wrong', url: '' }]);
    expect(practiceResultView({ cards: null }).cards).toEqual([]);
  });

  it.each([
    ['two buttons', ['重新估分', 'restart'], ['分享成绩', 'share'], ['重新估分', '分享成绩']],
    ['only the left one', ['返回题库', 'app://home/exam_menu'], ['', ''], ['返回题库']],
    ['only the right one', [null, 'restart'], ['继续', 'app://home'], ['继续']],
    ['none', ['  ', 'restart'], [undefined, 'share'], []],
  ])('builds %s from the texts', (_label, left, right, texts) => {
    expect(backendButtons([left, right]).map((b) => b.text)).toEqual(texts);
  });
});
