// Record book and notes screen rules.
import { describe, it, expect } from 'vitest';
import { collectionLabel, menuParams, recentCollections, recordKind, recordTitle } from '../../../pages/error_question/record_rules.js';
import { applyNotesPage, notesRequest } from '../../../pages/notes/notes_rules.js';

describe('record screen', () => {
  it.each([
    [{}, 2, '错题'],
    [{ type: '1' }, 1, '收藏'],
    [{ type: '3', title: '  ' }, 3, '笔记'],
    [{ type: '2', title: '%E6%88%91%E7%9A%84%E9%94%99%E9%A2%98' }, 2, '我的错题'],
    [{ type: 'x' }, 2, '错题'],
    [{ type: '9' }, 2, '错题'],
  ])('%j is kind %d titled %s', (query, kind, title) => {
    expect(recordKind(query)).toBe(kind);
    expect(recordTitle(query)).toBe(title);
  });

  it.each([
    [1, '第一章 (3/20)'],
    [2, '第一章 (3/20)'],
    [3, '第一章 (20)'],
  ])('kind %d reads a collection as %s', (kind, expected) => {
    expect(collectionLabel({ name: '第一章', do_num: 3, total_num: 20 }, kind)).toBe(expected);
  });

  it('the menu asks with the tab’s course type only when it has one; recent collections only when present', () => {
    expect(menuParams({ type: '3' }, { key: 'all', course_type: '' })).toEqual({ type: '3' });
    expect(menuParams({ type: '3' }, { course_type: '11' })).toEqual({ type: '3', course_type: '11' });
    expect(menuParams({ type: '3' }, undefined)).toEqual({ type: '3' });
    expect(recentCollections({ yesterday_list: { name: '昨日' } })).toEqual([{ name: '昨日' }]);
  });
});

describe('notes screen', () => {
  it.each([
    ['', { tag: '1', page: 2 }],
    ['  ', { tag: '1', page: 2 }],
    [' 药 ', { note_content: '药', page: 2 }],
  ])('keyword %j asks for %j', (keyword, expected) => {
    expect(notesRequest({ tag: '1' }, keyword, 2)).toEqual(expected);
  });

  const shown = [{ id: 1 }, { id: 2 }];
  it.each([
    ['page 1 replaces', { current_page: 1, total_page: 3, user_notes: [{ id: 9 }] }, [{ id: 9 }], true],
    ['page 0 replaces', { current_page: 0, total_page: 0, user_notes: [] }, [], false],
    ['a later page appends', { current_page: 3, total_page: 3, user_notes: [{ id: 3 }] }, [...shown, { id: 3 }], false],
    ['a later empty page changes nothing', { current_page: 2, total_page: 3, user_notes: [] }, shown, true],
    ['a later page without a list changes nothing', { current_page: 2, total_page: 3 }, shown, true],
  ])('%s', (_, body, notes, hasMore) => {
    expect(applyNotesPage(shown, body)).toEqual({ notes, hasMore });
  });
});
