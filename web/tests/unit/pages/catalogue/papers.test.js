import { describe, expect, it } from 'vitest';
import {
  examModeLine, initialOpenKeys, paperKey, paperRows, percentOf, practiceModeLine, toggleOpen,
} from '@/pages/chapter_menu_paper_list/papers';

describe('past-paper rows', () => {
  it.each([
    [12, 40, 30],
    [0, 12, 0],
    [1, 3, 33.33],
    [2, 3, 66.67],
    [5, 0, 0],
    [5, 'x', 0],
    ['a', 5, 0],
  ])('percentOf(%j, %j) is %j', (part, whole, expected) => {
    expect(percentOf(part, whole)).toBe(expected);
  });

  it('writes the practice line with rates as numbers, and nothing before any answer', () => {
    expect(practiceModeLine({ all_num: 12, total_num: 40, right_num: 0 })).toBe(' 完成度: 30% 正确率: 0%');
    expect(practiceModeLine({ all_num: 0, total_num: 40, right_num: 0 })).toBe('');
  });

  it('writes the exam-mode record only after an exam', () => {
    expect(examModeLine({ examination_count: 2, max_score: 88 })).toBe(' 完成2次 最高得分 88');
    expect(examModeLine({ examination_count: 0, max_score: 88 })).toBe('');
  });

  it('keys rows by id, else by position', () => {
    expect(paperKey({ id: 9 }, 3)).toBe('9');
    expect(paperKey({}, 3)).toBe('menu_3');
    expect(paperKey({ id: '' }, 0)).toBe('menu_0');
  });

  it.each([
    ['the first row with show_position above 0', [{ id: 1 }, { id: 2, show_position: 1 }, { id: 3, show_position: 2 }], { 2: true }],
    ['the first row when none has a position', [{ id: 1, show_position: 0 }, { id: 2 }], { 1: true }],
    ['the positional key of a row without id', [{}, { show_position: '3' }], { menu_1: true }],
    ['nothing for an empty list', [], {}],
  ])('opens %s after a load', (_label, rows, expected) => {
    expect(initialOpenKeys(rows)).toEqual(expected);
  });

  it('lets several rows be open and toggles each on its own', () => {
    let open = initialOpenKeys([{ id: 1 }, { id: 2 }]);
    open = toggleOpen(open, '2');
    expect(open).toEqual({ 1: true, 2: true });
    open = toggleOpen(open, '1');
    expect(open).toEqual({ 1: false, 2: true });
  });

  it('derives the display fields of each row', () => {
    const [row] = paperRows([{ name: '2024年', show_position: 1, all_num: 12, total_num: 40, right_num: 6 }]);
    expect(row).toMatchObject({ _key: 'menu_0', _tagged: true, _examLine: '', _practiceLine: ' 完成度: 30% 正确率: 50%' });
    expect(paperRows(undefined)).toEqual([]);
  });
});
