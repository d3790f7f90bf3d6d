import { describe, expect, it } from 'vitest';
import { buildCourseIds, isChecked, recount, toggleAll, toggleCourse } from '@/pages/examination_course/selection';

const courses = [
  { id: 3, name: '药一', question_num: 40, checked: 1 },
  { id: 5, name: '药二', question_num: 30, checked: 0 },
  { id: 7, name: '法规', question_num: '25', checked: true },
];

describe('daily practice selection', () => {
  it.each([[true, true], [1, true], ['1', true], [false, false], [0, false], ['0', false], [undefined, false], ['', false]])(
    'reads checked %j as %s',
    (checked, expected) => expect(isChecked({ checked })).toBe(expected),
  );

  it('counts selected ids and their questions in list order', () => {
    expect(recount(courses)).toEqual({ selectedIds: [3, 7], total: 65, allChecked: false });
  });

  it('writes every selected id with a trailing comma', () => {
    expect(buildCourseIds(courses)).toBe('3,7,');
    expect(buildCourseIds(courses.map((c) => ({ ...c, checked: false })))).toBe('');
  });

  it('flips one course without touching the others or the input', () => {
    const next = toggleCourse(courses, 1);
    expect(next.map(isChecked)).toEqual([true, true, true]);
    expect(recount(next)).toMatchObject({ total: 95, allChecked: true });
    expect(isChecked(courses[1])).toBe(false);
  });

  it('"全部" selects all unless all are selected, then clears all', () => {
    const all = toggleAll(courses);
    expect(all.every(isChecked)).toBe(true);
    const none = toggleAll(all);
    expect(recount(none)).toEqual({ selectedIds: [], total: 0, allChecked: false });
  });

  it('is never all-checked for an empty list', () => {
    expect(recount([]).allChecked).toBe(false);
  });
});
