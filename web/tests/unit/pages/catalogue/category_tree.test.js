import { describe, expect, it } from 'vitest';
import { initialRailId, normalizeCategoryTree, revealSteps } from '@/pages/category/tree';
import { spyHighlight, spySection } from '@/pages/category/scroll_spy';

const exam = (id, name = `考试${id}`) => ({ cid: id, examination_id: id, name });

describe('normalizeCategoryTree', () => {
  const reply = {
    my_menus: [{ examination_id: 102, name: '中药' }],
    menus: [
      {
        cid: 1,
        name: '医药',
        sub_menus: [
          { name: '药师', sub_menus: [exam(101), exam(102)] },
          { cid: 103, examination_id: 103, name: '主管药师', sub_menus: [] },
          { cid: 104, examination_id: 104, name: '无字段组' },
        ],
      },
      { cid: 2, name: '建筑', sub_menus: [exam(201), exam(202)] },
      { cid: 3, name: '空类' },
    ],
  };
  const tree = normalizeCategoryTree(reply);

  it('gives own exams their examination id as cid and marks them selected', () => {
    expect(tree.myMenus).toEqual([{ examination_id: 102, name: '中药', cid: 102, _selected: true }]);
  });

  it('keeps groups when any element has sub_menus; a group without exams holds a copy of itself', () => {
    const groups = tree.menus[0].sub_menus;
    expect(groups.map((group) => group.name)).toEqual(['药师', '主管药师', '无字段组']);
    expect(groups[0].sub_menus.map((e) => e.examination_id)).toEqual([101, 102]);
    expect(groups[1].sub_menus).toEqual([{ cid: 103, examination_id: 103, name: '主管药师', _selected: false }]);
    expect(groups[2].sub_menus).toEqual([{ cid: 104, examination_id: 104, name: '无字段组', _selected: false }]);
  });

  it('puts plain exams under one unnamed group', () => {
    const groups = tree.menus[1].sub_menus;
    expect(groups).toHaveLength(1);
    expect(groups[0].name).toBe('');
    expect(groups[0].sub_menus.map((e) => e.examination_id)).toEqual([201, 202]);
  });

  it('marks exams whose cid matches an own exam, comparing number and text alike', () => {
    const marks = tree.menus[0].sub_menus[0].sub_menus.map((e) => e._selected);
    expect(marks).toEqual([false, true]);
    const textual = normalizeCategoryTree({ my_menus: [{ examination_id: '201' }], menus: reply.menus });
    expect(textual.menus[1].sub_menus[0].sub_menus.map((e) => e._selected)).toEqual([true, false]);
  });

  it('survives missing lists and a top category without sub_menus', () => {
    expect(normalizeCategoryTree(undefined)).toEqual({ myMenus: [], menus: [] });
    expect(tree.menus[2].sub_menus).toEqual([{ name: '', sub_menus: [] }]);
    expect(normalizeCategoryTree({ menus: [exam(5)], my_menus: null }).myMenus).toEqual([]);
  });

  it('does not change the reply it was given', () => {
    const copy = structuredClone(reply);
    normalizeCategoryTree(reply);
    expect(reply).toEqual(copy);
  });

  it.each([
    ['own exams first', tree, 0],
    ['first top category without own exams', normalizeCategoryTree({ menus: reply.menus }), 1],
    ['nothing at all', normalizeCategoryTree({}), 0],
  ])('highlights %s when opened', (_label, input, expected) => {
    expect(initialRailId(input)).toBe(expected);
  });
});

describe('scroll spy', () => {
  // Pane top at 100; sections laid out one under another.
  const sections = [
    { id: 0, top: -400, bottom: 90 },
    { id: 7, top: 90, bottom: 500 },
    { id: 9, top: 500, bottom: 900 },
  ];

  it.each([
    ['a section starting up to 50 px below the pane top and reaching past 200 px', 100, 7],
    ['the later section once the earlier one ends within 200 px', 460, 9],
    ['none while one ends too soon and the next starts more than 50 px down', 350, undefined],
  ])('takes %s', (_label, paneTop, expected) => {
    expect(spySection(sections, paneTop)?.id).toBe(expected);
  });

  it('returns no section when none qualifies', () => {
    expect(spySection([{ id: 3, top: 200, bottom: 900 }], 100)).toBeNull();
    expect(spySection([{ id: 3, top: 0, bottom: 300 }], 100)).toBeNull();
  });

  it('never moves the highlight to "我的考试" by scrolling', () => {
    const mine = [{ id: 0, top: 0, bottom: 1000 }, { id: 7, top: 1000, bottom: 2000 }];
    expect(spyHighlight(mine, 0, 7)).toBe(7);
    expect(spyHighlight(mine, 1000, 0)).toBe(7);
  });

  it('keeps the current entry when nothing qualifies or it is already highlighted', () => {
    expect(spyHighlight(sections, 100, 7)).toBe(7);
    expect(spyHighlight([], 100, 9)).toBe(9);
  });
});

describe('revealSteps', () => {
  const top = (exams) => ({ sub_menus: [{ sub_menus: Array.from({ length: exams }, (_, i) => exam(i)) }] });

  it.each([
    ['slices of at least the given size, ending with all', [top(3), top(3), top(5), top(1), top(2)], 6, [2, 4, 5]],
    ['one slice for a small tree', [top(2), top(1)], 100, [2]],
    ['a slice per category when each is large', [top(50), top(50)], 10, [1, 2]],
    ['nothing for no categories', [], 10, []],
  ])('gives %s', (_label, menus, size, expected) => {
    expect(revealSteps(menus, size)).toEqual(expected);
  });
});
