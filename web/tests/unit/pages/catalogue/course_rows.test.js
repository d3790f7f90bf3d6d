import { describe, expect, it } from 'vitest';
import { rowProgress } from '@/pages/course_list/progress';
import { titleFrom } from '@/pages/course_list/list_screen';

describe('course and chapter row progress', () => {
  it.each([
    ['counts only before any answer', { do_num: 0, total_num: 96, all_num: 0, right_num: 0 }, { count: '0/96', completion: null, accuracy: null }],
    ['two-decimal rates once answered', { do_num: 45, total_num: 120, all_num: 45, right_num: 36 }, { count: '45/120', completion: '37.50', accuracy: '80.00' }],
    ['"0.00" when the total is 0', { do_num: 3, total_num: 0, all_num: 3, right_num: 1 }, { count: '3/0', completion: '0.00', accuracy: '33.33' }],
    ['"0.00" for values that are not numbers', { do_num: 1, total_num: 'x', all_num: '2', right_num: 'n/a' }, { count: '1/x', completion: '0.00', accuracy: '0.00' }],
  ])('shows %s', (_label, row, expected) => {
    expect(rowProgress(row)).toEqual(expected);
  });
});

describe('list screen titles', () => {
  it.each([
    [{ title: '精选课程' }, 'title', '精选课程'],
    [{ title: '%E7%B2%BE%E9%80%89' }, 'title', '精选'],
    [{ title: '%E0%A4%A' }, 'title', '%E0%A4%A'],
    [{ title: '  ' }, 'title', '课程'],
    [{ title: '真题' }, 'title_name', '课程'],
    [undefined, 'title', '课程'],
  ])('query %j read by %s gives %j', (query, name, expected) => {
    expect(titleFrom(query, name)).toBe(expected);
  });
});
