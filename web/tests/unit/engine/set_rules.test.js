import { describe, expect, it } from 'vitest';
import {
  examStyleOf, isSetFinished, isSummaryDue, leaveTarget, openingWindowIndex, pageTypeOf, showsReadingToggle,
} from '../../../engine/set_rules.js';
import { decodeQuery } from '../../../core/url.js';
import { parseQuery } from '../../../runtime/query.js';
import { contextIds } from '../../../api/question_context.js';
import { normalizeQuestionRecord, questionExplain, questionMedia } from '../../../engine/question_records.js';

const windowOf = (from, count) => Array.from({ length: count }, (_, i) => ({ id: `q${from + i}`, index: from + i }));

describe('opening position', () => {
  const loaded = windowOf(0, 10);
  it.each([
    ['after the named question', loaded, 5, 0, 5],
    ['at the named question with no_skip_next', loaded, 5, 1, 4],
    ['missing no_skip_next counts as 0', loaded, 5, undefined, 5],
    ['the last loaded question even without no_skip_next', loaded, 10, 0, 9],
    ['a position outside the window opens the first', loaded, 40, 0, 0],
    ['no position opens the first', loaded, 0, 0, 0],
    ['a window starting at 20', windowOf(20, 10), 21, 1, 0],
    ['an empty window', [], 3, 0, 0],
  ])('%s', (_, records, position, noSkip, index) => {
    expect(openingWindowIndex(records, position, noSkip)).toBe(index);
  });
});

describe('ten-question summaries', () => {
  const set = (fields) => ({ total_entries: 30, ...fields });
  it.each([
    ['position 10 of 30', { position: 10, questionsData: set() }, true],
    ['position 20 of 30', { position: 20, questionsData: set() }, true],
    ['position 11', { position: 11, questionsData: set() }, false],
    ['the last position of the set', { position: 30, questionsData: set() }, false],
    ['summaries off for the set', { position: 10, questionsData: set({ is_show_node: 0 }) }, false],
    ['camelCase flag of the set', { position: 10, questionsData: set({ isShowNode: '0' }) }, false],
    ['the question decides when the set does not', { position: 10, questionsData: set(), record: { is_show_node: 0 } }, false],
    ['the set wins over the question', { position: 10, questionsData: set({ is_show_node: 1 }), record: { is_show_node: 0 } }, true],
    ['daily sets never', { position: 10, questionsData: set(), method: 'daily_exercise_questions' }, false],
    ['unknown total', { position: 10, questionsData: {} }, true],
    ['position 0', { position: 0, questionsData: set() }, false],
  ])('%s', (_, input, due) => expect(isSummaryDue(input)).toBe(due));

  it.each([
    [{ position: 30, totalEntries: 30 }, true],
    [{ position: 29, totalEntries: 30 }, false],
    [{ position: 3, totalEntries: 30, method: 'daily_exercise_questions' }, true],
  ])('finished %j → %s', (input, finished) => expect(isSetFinished(input)).toBe(finished));
});

describe("leaving for the set's url", () => {
  const params = { method: 'chapter', chapter_id: '9', answer_position: '3' };
  it('keeps the route, puts in the latest token and lets the link decide', () => {
    expect(leaveTarget('app://questions/node_result?chapter_id=10&x=1', params, 'tok'))
      .toBe('app://questions/node_result?method=chapter&chapter_id=10&answer_position=3&param_data=tok&x=1');
  });
  it('marks a summary with close=1', () => {
    expect(leaveTarget('/pages/question_result/index', params, 'tok', { close: true }))
      .toBe('/pages/question_result/index?method=chapter&chapter_id=9&answer_position=3&param_data=tok&close=1');
  });
  it.each(['a&b=c', 'eyJ9==', 'x#y', 'p%q'])('a token %j reaches the result screen whole', (token) => {
    const address = leaveTarget('/pages/question_result/index?from=x%26y', params, token);
    const opened = decodeQuery(parseQuery(address.slice(address.indexOf('?') + 1)));
    expect(opened).toEqual({ ...params, param_data: token, from: 'x&y' });
  });
  it('goes nowhere without a url', () => {
    expect(leaveTarget('', params, 'tok')).toBe('');
    expect(leaveTarget(undefined, params, 'tok')).toBe('');
  });
});

describe('route-derived modes', () => {
  it.each([
    [{ method: 'user_questions', type: '3' }, 3, 'vip', true],
    [{ method: 'user_questions', type: '-1' }, -1, 'vip', false],
    [{ method: 'chapter', exam_mode: '5' }, 7, 'explain', false],
    [{ method: 'daily_exercise_questions' }, 0, 'daily', true],
    [{ method: 'chapter' }, 0, 'vip', true],
  ])('%j: page type %s, style %s, reading toggle %s', (params, type, style, toggle) => {
    expect(pageTypeOf(params)).toBe(type);
    expect(examStyleOf(params)).toBe(style);
    expect(showsReadingToggle(params)).toBe(toggle);
  });
});

describe('question records', () => {
  it('normalises aliases, counters, flags and pictures', () => {
    const record = normalizeQuestionRecord({
      id: 1,
      style_type: 'BTEST',
      isCollect: true,
      commentNum: '4',
      chapter_menu_id: 3,
      chapterMenuId: 99,
      examinationPaperId: 8,
      collect_num: '12',
      title: '<p><img src="a.png"></p>',
      selected_items: [{ option: 'A', content: '<img src="b.png"/>' }],
      user_answer: null,
    });
    expect(record).toMatchObject({
      is_collect: 1,
      comment_num: 4,
      collect_num: 12,
      share_num: 0,
      chapter_menu_id: 3,
      examination_paper_id: 8,
      user_answer: '',
      select_user_answer: '',
      btest_answers: [],
      title: '<p><img src="a.png" class="rich-img"></p>',
    });
    expect(record.selected_items[0].content).toBe('<img src="b.png" class="rich-img" />');
    expect(contextIds(record)).toEqual({ chapter_menu_id: 3, examination_paper_id: 8 });
    expect(contextIds({ chapter_menu_id: 0, examination_paper_id: '' })).toEqual({});
  });

  it('keeps a stored matching selection and reads media in order of preference', () => {
    expect(normalizeQuestionRecord({ style_type: 'BTEST', btest_answers: ['B'] }).btest_answers).toEqual(['B']);
    expect(questionMedia({ questionAudioUrl: '/a.mp3', audio_url: '/b.mp3', video_url: ' ', question_video: '/v.mp4', explainVideo: '/e.mp4' }))
      .toEqual({ audio: '/a.mp3', video: '/v.mp4', explainVideo: '/e.mp4' });
    expect(questionExplain({ explain: 'e', pure_explain: 'p' })).toBe('p');
    expect(questionExplain({ explain: 'e', pure_explain: '' })).toBe('e');
  });
});
