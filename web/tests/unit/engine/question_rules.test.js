import { describe, expect, it } from 'vitest';
import {
  isMultiChoiceQuestion, isOneTapQuestion, isQuestionAnsweredCorrect, joinMatchingSlots, matchingItems, toggleLetter,
} from '../../../engine/question_rules.js';

const q = (style_type, answer) => ({ style_type, answer });

describe('one tap or toggling', () => {
  it.each([
    ['ATEST', 'B', true],
    ['A3TEST', 'C', true],
    ['ATEST', 'AB', false],
    ['PDTEST', 'AB', false],
    ['XTEST', 'A', true],
    ['ATEST', '', true],
    ['PDTEST', '', true],
    ['XTEST', '', false],
    ['A3TEST', '', false],
    ['TKTEST', 'A', false],
    ['BTEST', 'A', false],
  ])('%s with answer %j answers by one tap: %s', (type, answer, oneTap) => {
    expect(isOneTapQuestion(q(type, answer))).toBe(oneTap);
    expect(isMultiChoiceQuestion(q(type, answer))).toBe(oneTap ? false : ['ATEST', 'PDTEST', 'XTEST', 'A3TEST'].includes(type));
  });
});

describe('judging by type', () => {
  it.each([
    ['ATEST', 'B', 'B', true],
    ['ATEST', 'B', 'C', false],
    ['ATEST', 'AB', 'BA', false],
    ['XTEST', 'AC', 'CA', true],
    ['A3TEST', 'ABD', 'DBA', true],
    ['XTEST', 'AC', 'A', false],
    ['BTEST', 'A,B,C', 'A,B,C', true],
    ['BTEST', 'ABC', 'A,B,C', true],
    ['BTEST', ' A , B ', 'A,B', true],
    ['BTEST', 'A,B,C', 'A,C', false],
    ['TKTEST', '北京', '北京', true],
    ['JDTEST', '北京', '北京 ', false],
    ['UNKNOWN', 'x', 'x', true],
    ['ATEST', '', '', false],
    ['ATEST', 'A', '', false],
    ['ATEST', '', 'A', false],
  ])('%s correct %j, given %j → %s', (type, answer, given, correct) => {
    expect(isQuestionAnsweredCorrect(q(type, answer), given)).toBe(correct);
  });
});

describe('selections', () => {
  it.each([
    ['', 'C', 'C'],
    ['AC', 'B', 'ABC'],
    ['ABC', 'B', 'AC'],
    ['CA', 'D', 'ACD'],
  ])('toggling %j with %s gives %j', (selection, letter, result) => expect(toggleLetter(selection, letter)).toBe(result));

  it.each([
    [['A', undefined, 'C'], 'A,C'],
    [['', 'B'], 'B'],
    [[], ''],
    [undefined, ''],
  ])('matching slots %j submit %j', (slots, answer) => expect(joinMatchingSlots(slots)).toBe(answer));

  it.each([
    [['A', ' B'], ['A', 'B']],
    ['A,B', ['A', 'B']],
    ['AB', ['A', 'B']],
    ['', []],
    [null, []],
  ])('matching answer %j reads as %j', (value, items) => expect(matchingItems(value)).toEqual(items));
});
