import { describe, expect, it } from 'vitest';
import {
  analysisUserAnswerText, btestOptionStateClass, canConfirmMatching, canSubmitTextAnswer, formatMediaTime,
  getDisplayUserAnswer, optionIndicatorType, optionStateClass, progressPercent, shouldShowAnalysis, showConfirmButton,
  showRedoForQuestion, textAnswerLength, textAnswerPlaceholder,
} from '../../../engine/question_view.js';

const reading = { readingMode: true };
const exam = { verdicts: false };
const multi = (fields) => ({ style_type: 'XTEST', answer: 'AC', user_answer: '', select_user_answer: '', ...fields });
const LETTERS = ['A', 'B', 'C', 'D'];
const states = (record, view) => LETTERS.map((l) => optionStateClass(record, l, view));
const markers = (record, view) => LETTERS.map((l) => optionIndicatorType(record, l, view));

describe('displayed answer and analysis', () => {
  it.each([
    ['unanswered', multi(), undefined, '', false],
    ['answered', multi({ user_answer: 'AB' }), undefined, 'AB', true],
    ['unanswered in reading mode', multi(), reading, 'AC', true],
    ['answered in reading mode keeps the own answer', multi({ user_answer: 'B' }), reading, 'B', true],
    ['mock exam never shows analysis', multi({ user_answer: 'AB' }), exam, 'AB', false],
  ])('%s', (_, record, view, shown, analysis) => {
    expect(getDisplayUserAnswer(record, view)).toBe(shown);
    expect(shouldShowAnalysis(record, view)).toBe(analysis);
  });

  it('redo is offered only for a shown answer outside reading mode', () => {
    expect(showRedoForQuestion(multi({ user_answer: 'A' }))).toBe(true);
    expect(showRedoForQuestion(multi())).toBe(false);
    expect(showRedoForQuestion(multi({ user_answer: 'A' }), reading)).toBe(false);
  });

  it('the user answer line falls back to "您未作答"', () => {
    expect(analysisUserAnswerText(multi({ user_answer: 'AB' }))).toBe('AB');
    expect(analysisUserAnswerText(multi())).toBe('您未作答');
  });
});

describe('option states and markers', () => {
  it.each([
    ['pending selection', multi({ select_user_answer: 'B' }), undefined, ['', 'active', '', ''], ['', '', '', '']],
    ['right answer', multi({ user_answer: 'AC' }), undefined, ['active', '', 'active', ''], ['right', '', 'right', '']],
    ['wrong and missed', multi({ user_answer: 'AB' }), undefined, ['active', 'error_active', 'active', ''], ['right', 'error', 'lou', '']],
    ['one-letter answer never marks missed', { style_type: 'ATEST', answer: 'C', user_answer: 'B' }, undefined,
      ['', 'error_active', 'active', ''], ['', 'error', '', '']],
    ['reading mode marks the correct options', multi(), reading, ['active', '', 'active', ''], ['right', '', 'right', '']],
    ['mock exam shows choices only', multi({ user_answer: 'AB' }), exam, ['active', 'active', '', ''], ['', '', '', '']],
    ['mock exam pending selection', multi({ select_user_answer: 'D' }), exam, ['', '', '', 'active'], ['', '', '', '']],
  ])('%s', (_, record, view, stateRow, markerRow) => {
    expect(states(record, view)).toEqual(stateRow);
    expect(markers(record, view)).toEqual(markerRow);
  });
});

describe('matching-group cells', () => {
  const group = (fields) => ({
    style_type: 'BTEST', answer: 'A,B,C', user_answer: '', btest_answers: [], test_items: [{}, {}, {}], ...fields,
  });
  const row = (record, i, view) => ['A', 'B', 'C'].map((l) => btestOptionStateClass(record, i, l, view));

  it.each([
    ['pending slot', group({ btest_answers: ['B'] }), 0, undefined, ['', 'mutiActive', '']],
    ['empty slot', group({ btest_answers: ['B'] }), 1, undefined, ['', '', '']],
    ['answered right', group({ user_answer: 'A,B,C' }), 1, undefined, ['', 'btest-right', '']],
    ['answered wrong', group({ user_answer: 'C,B,A' }), 0, undefined, ['btest-right', '', 'btest-wrong']],
    ['reading mode shows the correct cell', group(), 2, reading, ['', '', 'btest-right']],
    ['mock exam after answering shows the choice', group({ user_answer: 'C,B,A' }), 0, exam, ['', '', 'mutiActive']],
  ])('%s', (_, record, i, view, cells) => expect(row(record, i, view)).toEqual(cells));

  it('a submitted group with a sub-item left out keeps every choice under its own sub-item', () => {
    // Submitted as "A,C" (empty slots are not sent); the slots it came from are still on the record.
    const submitted = group({ btest_answers: ['A', '', 'C'], user_answer: 'A,C' });
    expect([0, 1, 2].map((i) => row(submitted, i, exam))).toEqual([['mutiActive', '', ''], ['', '', ''], ['', '', 'mutiActive']]);
    // Loaded from the backend, only the answer is known.
    expect([0, 1].map((i) => row(group({ user_answer: 'A,C' }), i, exam))).toEqual([['mutiActive', '', ''], ['', '', 'mutiActive']]);
  });

  it('can be confirmed only when every sub-item has a choice', () => {
    expect(canConfirmMatching(group({ btest_answers: ['A', 'B'] }))).toBe(false);
    expect(canConfirmMatching(group({ btest_answers: ['A', 'B', 'C'] }))).toBe(true);
    expect(canConfirmMatching(group({ btest_answers: ['A', 'B', 'C'] }), reading)).toBe(false);
  });
});

describe('text answers', () => {
  const text = (fields) => ({ style_type: 'TKTEST', answer: '答案', user_answer: '', select_user_answer: '', ...fields });

  it.each([
    ['typed', text({ select_user_answer: 'abc' }), undefined, 3, true],
    ['empty', text(), undefined, 0, false],
    ['answered', text({ user_answer: 'done!' }), undefined, 5, false],
    ['reading mode', text({ select_user_answer: 'abc' }), reading, 3, false],
  ])('%s: length and submit', (_, record, view, length, canSubmit) => {
    expect(textAnswerLength(record)).toBe(length);
    expect(canSubmitTextAnswer(record, view)).toBe(canSubmit);
  });

  it.each([
    [text(), undefined, '请输入内容'],
    [text({ user_answer: '我的' }), reading, '我的'],
    [text(), reading, '答案'],
    [text({ answer: '' }), reading, '背题模式下显示答案'],
  ])('placeholder of %j in %j is %s', (record, view, placeholder) => {
    expect(textAnswerPlaceholder(record, view)).toBe(placeholder);
  });

  it('shows "确认回答" only while a non-one-tap question is open', () => {
    expect(showConfirmButton(text())).toBe(true);
    expect(showConfirmButton(text(), reading)).toBe(false);
    expect(showConfirmButton({ style_type: 'ATEST', answer: 'A', user_answer: '' })).toBe(false);
  });
});

describe('figures', () => {
  it.each([[0, '00:00'], [5.9, '00:05'], [65, '01:05'], [NaN, '00:00'], [3600, '60:00']])(
    '%s seconds read %s', (seconds, shown) => expect(formatMediaTime(seconds)).toBe(shown),
  );
  it.each([[3, 40, 7.5], [1, 0, 0], [5, undefined, 0], [50, 40, 100]])(
    'progress of %s of %s is %s %', (position, total, percent) => expect(progressPercent(position, total)).toBe(percent),
  );
});
