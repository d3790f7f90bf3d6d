import { describe, expect, it } from 'vitest';
import { examMenuOutcome, normalizeExamMenu, recordLink } from '@/pages/exam_menu/records';

describe('question-bank records', () => {
  it.each([
    ['its own desc', { desc: '按考点逐章突破', total_num: 10, do_num: 2 }, '按考点逐章突破'],
    ['done/total from question_num when total_num is 0', { total_num: 0, question_num: 80, do_num: 5 }, '已做: 5/80'],
    ['all_num as the last count', { all_num: '12', do_num: 'x' }, '已做: 0/12'],
    ['"开始练习" without any count', { desc: '   ' }, '开始练习'],
    ['"开始练习" for a desc that is not text', { desc: 5 }, '开始练习'],
  ])('describes a bank by %s', (_label, item, expected) => {
    expect(normalizeExamMenu(item).desc).toBe(expected);
  });

  it('fills defaults and reads aliases in order', () => {
    expect(normalizeExamMenu({})).toEqual({ name: '题库练习', desc: '开始练习', button_text: '开始练习', url: '', course_id: '' });
    expect(normalizeExamMenu({ title: 'T', course_detail_url: 'app://x', id: 4, button_text: '去做题' }))
      .toEqual({ name: 'T', desc: '开始练习', button_text: '去做题', url: 'app://x', course_id: 4 });
    expect(normalizeExamMenu({ name: '', title: 'T2', url: '', course_detail_url: 'app://y' })).toMatchObject({ name: 'T2', url: 'app://y' });
  });

  it('keeps a list field even when empty, and no list when absent', () => {
    expect(normalizeExamMenu({ list: [] }).list).toEqual([]);
    expect('list' in normalizeExamMenu({})).toBe(false);
  });

  it.each([
    [{ url: 'app://courses/list?x=1', course_id: 9 }, 'app://courses/list?x=1'],
    [{ url: '', course_id: 9 }, 'app://courses/detail?course_id=9'],
    [{ url: '', course_id: '' }, ''],
  ])('links %j to %j', (record, expected) => expect(recordLink(record)).toBe(expected));

  it.each([
    ['records', { error_code: '0', exam_menus: [{ name: 'A' }] }, { kind: 'records', overlay: false }],
    ['the overlay for an empty list', { error_code: 0 }, { kind: 'records', records: [], overlay: true }],
    ['records for a reply without error_code', { exam_menus: [{ name: 'A' }] }, { kind: 'records', overlay: false }],
    ['nothing for -100 with a link, which the request layer follows', { error_code: -100, error_url: 'app://users/login' }, { kind: 'followed' }],
    ['a redirect for -200 with a link', { error_code: -200, error_url: 'app://users/login' }, { kind: 'redirect', link: 'app://users/login' }],
    ['a relaunch for -200 without address', { error_code: -200 }, { kind: 'relaunch', route: '/pages/category/index' }],
    ['a redirect for a category address', { error_code: 3, error_url: '/pages/category/index?src=x' }, { kind: 'redirect', link: '/pages/category/index?src=x' }],
    ['a refusal with its reason', { error_code: 3, error_reason: '未购买', error_url: 'app://home' }, { kind: 'refused', overlay: true, message: '未购买' }],
    ['a refusal with the fixed text', { error_code: -500 }, { kind: 'refused', records: [], message: '题库加载失败' }],
    ['a refusal for a body that is not an envelope', 'garbled', { kind: 'refused', message: '题库加载失败' }],
  ])('turns a reply into %s', (_label, reply, expected) => {
    expect(examMenuOutcome(reply)).toMatchObject(expected);
  });
});
