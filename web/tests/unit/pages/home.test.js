import { describe, expect, it } from 'vitest';
import {
  readExamId, readExamName, readBanners, needsExamChoice, buildQuickEntries, normaliseExamMenus, examMenuLink, homeLoadOutcome,
  BUILT_IN_ENTRIES,
} from '../../../pages/home/home_model';
import { readUpdateNotice, checkUpdateParams, DEFAULT_UPDATE_CONTENT } from '../../../pages/home/update_notice';
import { makeHomeSnapshot, readHomeSnapshot } from '../../../pages/home/home_snapshot';

describe('current exam', () => {
  it.each([
    [{ current_examination_id: '12' }, 3, 12],
    [{ current_examination_id: 'abc' }, 3, 3],
    [{}, 7, 7],
    [{ current_examination_id: '' }, '', 0],
    [{}, undefined, 0],
  ])('id from %j with stored %j is %s', (reply, stored, id) => expect(readExamId(reply, stored)).toBe(id));

  it.each([
    [{ current_examination_name: '执业药师', examination_name: 'x' }, 's', '执业药师'],
    [{ current_examination_name: '', examination_name: '护士' }, 's', '护士'],
    [{}, '已存考试', '已存考试'],
    [{}, '', '请选择考试'],
  ])('name from %j with stored %j is %s', (reply, stored, name) => expect(readExamName(reply, stored)).toBe(name));
});

describe('banners', () => {
  it.each([
    [[{ image_url: 'a', url: 'u' }], [{ image_url: 'a', url: 'u' }]],
    [{ banners: 'x', banner_list: [{ imageUrl: 'b' }] }, [{ image_url: 'b', url: '' }]],
    [{ error_code: 0, data: [{ image_url: '', cover_image_small_url: 'c', url: 'app://home' }] }, [{ image_url: 'c', url: 'app://home' }]],
    [{ error_code: 0 }, []],
    [undefined, []],
  ])('%j gives %j', (reply, banners) => expect(readBanners(reply)).toEqual(banners));
});

describe('replies that need an exam choice', () => {
  it.each([
    [{ error_code: -99 }, true],
    [{ error_code: '-100' }, true],
    [{ error_code: -200 }, true],
    [{ error_code: 3, need_auth: '1' }, true],
    [{ error_code: 3, error_url: 'app:///pages/category/index?x=1' }, true],
    [{ error_code: 3, error_reason: '失败' }, false],
    [{ error_code: -500 }, false],
  ])('%j → %s', (reply, expected) => expect(needsExamChoice(reply)).toBe(expected));
});

describe('what a home reply leads to', () => {
  it.each([
    [{ error_code: 0 }, 5, { action: 'show' }],
    [{}, 0, { action: 'show' }],
    // The request layer itself follows a -99/-100 link; the screen must not navigate a second time.
    [{ error_code: -100, error_url: 'app://users/login' }, 5, { action: 'followed' }],
    [{ error_code: '-99', error_url: ' /pages/category/index ' }, 5, { action: 'followed' }],
    [{ error_code: -100, error_url: '  ' }, 5, { action: 'leave', url: '  ' }],
    [{ error_code: -200, error_url: 'app://users/login' }, 5, { action: 'leave', url: 'app://users/login' }],
    [{ error_code: 1, need_auth: 1 }, 5, { action: 'leave', url: '' }],
    [{ error_code: -500, error_reason: 'request:fail timeout' }, 0, { action: 'stay', askForExam: true, reason: 'request:fail timeout' }],
    [{ error_code: 7 }, 3, { action: 'stay', askForExam: false, reason: '' }],
    ['undecipherable text', 3, { action: 'stay', askForExam: false, reason: '' }],
  ])('%j with exam %s → %j', (reply, examId, outcome) => expect(homeLoadOutcome(reply, examId)).toEqual(outcome));
});

describe('quick entries', () => {
  const [wrong, favorite] = BUILT_IN_ENTRIES;
  it.each([
    ['nothing supplied', undefined, [wrong.name, wrong.url, favorite.name, favorite.url]],
    ['only notes and mock exams', [{ name: '我的笔记', url: 'app://user_notes/list' }, { title: '模拟', url: 'x' }, { name: 'x', url: 'app://simulated_examination/index' }],
      [wrong.name, wrong.url, favorite.name, favorite.url]],
    ['a favourites item with its own name and link', [{ name: '我的收藏夹', url: 'app://fav' }], [wrong.name, wrong.url, '我的收藏夹', 'app://fav']],
    ['items found by link only, first one wins', [{ name: 'A', url: 'q?type=2' }, { name: 'B', url: 'q?type=2' }, { title: 'T', url: 'f?type=1' }],
      ['A', 'q?type=2', favorite.name, 'f?type=1']],
    ['a wrong-question item without a link', [{ name: '错题本' }], ['错题本', wrong.url, favorite.name, favorite.url]],
  ])('%s', (_, list, [wrongName, wrongUrl, favName, favUrl]) => {
    const entries = buildQuickEntries(list);
    expect(entries.map((e) => e.key)).toEqual(['wrong', 'favorite']);
    expect(entries.map((e) => [e.name, e.url])).toEqual([[wrongName, wrongUrl], [favName, favUrl]]);
  });
});

describe('exam menus', () => {
  it('fills defaults and keeps chapter points as they come', () => {
    const points = [{ chapter_point_title: '第一章', do_num: 3, all_num: 10 }];
    expect(normaliseExamMenus([{ title: '西药一', desc: 5, id: 9, list: points }, { name: 'N', course_detail_url: 'app://c', list: 'x' }])).toEqual([
      { name: '西药一', desc: '', button_text: '开始练习', url: '', course_id: '9', list: points },
      { name: 'N', desc: '', button_text: '开始练习', url: 'app://c', course_id: '', list: [] },
    ]);
    expect(normaliseExamMenus(null)).toEqual([]);
  });

  it.each([
    [{ url: 'app://x', course_id: '1' }, 'app://x'],
    [{ url: '', course_id: '5' }, 'app://courses/detail?course_id=5'],
    [{ url: '', course_id: '' }, ''],
  ])('menu %j opens %s', (menu, link) => expect(examMenuLink(menu)).toBe(link));
});

describe('the home kept for the next start', () => {
  const sid = '10001s_user_a';
  const record = { examId: 7, examName: '执业药师', banners: [{ image_url: 'b', url: '' }], quickEntries: buildQuickEntries([]) };
  const menus = normaliseExamMenus([{ name: '西药一', list: [{ chapter_point_title: '第一章', do_num: 3, all_num: 10 }] }]);
  // As local storage gives it back.
  const kept = JSON.parse(JSON.stringify(makeHomeSnapshot(sid, record, menus)));

  it('is shown to the same session for the same exam, and holds no copy of the session id', () => {
    expect(readHomeSnapshot(kept, sid, 7)).toEqual({ ...record, examMenus: menus });
    expect(JSON.stringify(kept)).not.toContain('user_a');
  });

  it.each([
    ['another session', kept, '10001s_user_b', 7],
    ['no session', kept, '', 7],
    ['another exam', kept, sid, 8],
    ['no exam', kept, sid, 0],
    ['an older shape', { ...kept, version: 0 }, sid, 7],
    ['a damaged menu', { ...kept, examMenus: [{ name: 'x' }] }, sid, 7],
    ['a damaged name', { ...kept, examName: null }, sid, 7],
    ['text', 'x', sid, 7],
    ['nothing', null, sid, 7],
  ])('is not shown for %s', (_, snapshot, session, examId) => expect(readHomeSnapshot(snapshot, session, examId)).toBeNull());

  it('is not made without a session or an exam', () => {
    expect(makeHomeSnapshot('', record, menus)).toBeNull();
    expect(makeHomeSnapshot(sid, { ...record, examId: 0 }, menus)).toBeNull();
  });
});

describe('home version check', () => {
  const client = { versionName: '1.0.0', versionCode: 1 };

  it('sends the client version with defaults', () => {
    expect(checkUpdateParams({ pf: 'mac', code: 'tavro' }, '', undefined)).toEqual({
      pf: 'mac', ver: '1.0.0', version_name: '1.0.0', verc: 0, version_code: 0, code: 'tavro',
    });
  });

  it.each([
    ['top-level flag with sid inside data', { is_expired: 1, data: { sid: 'g1' }, has_update: 1 }, { expired: true, sid: 'g1' }],
    ['flag inside data', { error_code: 0, data: { is_expired: '1', version_code: 9 } }, { expired: true, sid: '' }],
    ['top-level 0 with 1 inside data', { is_expired: 0, sid: 'g2', data: { is_expired: 1 } }, { expired: true, sid: 'g2' }],
  ])('expired session: %s', (_, reply, expected) => expect(readUpdateNotice(reply, client)).toEqual(expected));

  it.each([
    ['a newer code', { version_code: 2 }, false],
    ['a newer name', { data: { latest_version_name: '1.0.10' } }, false],
    ['the flag "true"', { has_update: 'true', version_name: '1.0.0' }, false],
    ['a forced flag', { need_update: 1, force: '1' }, true],
    ['a minimum code above the client', { verc: 3, min_version_code: 2 }, true],
  ])('an update for %s (forced: %s)', (_, reply, force) => {
    expect(readUpdateNotice({ error_code: 0, ...reply }, client).update).toMatchObject({ force });
  });

  it.each([
    ['the same version', { version_code: 1, version_name: '1.0' }],
    ['an older name', { version_name: '0.9.9' }],
    ['a refusal that still carries an offer', { error_code: 5, version_code: 9 }],
    ['an empty reply', {}],
  ])('no update for %s', (_, reply) => expect(readUpdateNotice(reply, client)).toEqual({ update: null }));

  it('reads content, address and title through their aliases', () => {
    const { update } = readUpdateNotice({ data: { has_update: true, update_content: ['修复问题', ' ', '新增题库'], download_url: 'https://d/x.dmg', web_url: '', version: '2.0.0' } }, client);
    expect(update).toMatchObject({ title: '发现新版本', version: '2.0.0', lines: ['修复问题', '新增题库'], url: 'https://d/x.dmg', force: false });
    const plain = readUpdateNotice({ has_update: 1, store_url: 'https://s', url: 'https://u', update_title: '新版' }, client).update;
    expect(plain).toMatchObject({ title: '新版', url: 'https://s', lines: [DEFAULT_UPDATE_CONTENT], version: '' });
  });
});
