import { describe, expect, it } from 'vitest';
import {
  profileView, readUserDetailReply, isExpiredSession, editorForm, updateFields, savedRecord, updateRowName,
} from '../../../pages/mine/profile_view';

describe('profile view', () => {
  it.each([
    [{ nickname: '', real_name: '王芳', mobile: '138' }, '王芳'],
    [{ nickname: '', mobile: '139****0021' }, '139****0021'],
    [{ nickname: null, name: '', user_name: 'u' }, 'u'],
    [{ nickname: 0 }, '0'],
    [{}, '暂无名称'],
  ])('nickname of %j is %s', (record, nickname) => expect(profileView(record).nickname).toBe(nickname));

  it.each([
    [{ student_id: '', uid: 10002 }, '10002'],
    [{ student_id: 'TV1', uid: 1 }, 'TV1'],
    [{ xuehao: 'X', id: 3 }, 'X'],
    [{}, '--'],
  ])('student id of %j is %s', (record, id) => expect(profileView(record).studentId).toBe(id));

  it('fills the other fields with their defaults and keeps the raw record', () => {
    const record = { sex: '2', avatar_url: '', avatar_small_url: '/a.png', unit: 'U' };
    expect(profileView(record)).toEqual({
      nickname: '暂无名称', studentId: '--', avatar: '/a.png', mobile: '--', sex: 2, unit: 'U', school: '', department: '', raw: record,
    });
    expect(profileView('not a record')).toMatchObject({ sex: 0, raw: {} });
    expect(profileView({ sex: 'male' }).sex).toBe(0);
  });
});

describe('users/detail replies', () => {
  it.each([
    ['code 0 with user_info', { error_code: 0, user_info: { uid: 1 }, data: { uid: 2 } }, { ok: true, record: { uid: 1 } }],
    ['code "0" with data', { error_code: '0', data: { uid: 2 } }, { ok: true, record: { uid: 2 } }],
    ['a bare user without a code', { uid: 3, nickname: 'n' }, { ok: true, record: { uid: 3, nickname: 'n' } }],
    ['an expired session', { error_code: -100, error_reason: '请登录' }, { ok: false }],
    ['an undecodable body', 'x9f==', { ok: false }],
    ['an empty code', { error_code: '' }, { ok: false }],
  ])('%s', (_, reply, expected) => expect(readUserDetailReply(reply)).toEqual(expected));

  it.each([[-100, true], ['-200', true], [-99, false], [0, false], [undefined, false]])(
    'code %j is an expired session: %s', (code, expired) => expect(isExpiredSession({ error_code: code })).toBe(expired),
  );
});

describe('profile editor', () => {
  it('leaves the nickname field empty for the placeholder name', () => {
    expect(editorForm(profileView({ mobile: '' })).nickname).toBe('');
    expect(editorForm(profileView({ real_name: '王芳' })).nickname).toBe('王芳');
  });

  it('sends every field, empty ones as "" and sex as a number', () => {
    expect(updateFields({ nickname: '', sex: '2', unit: undefined, school: 'S' })).toEqual({
      nickname: '', sex: 2, unit: '', school: 'S', department: '',
    });
  });

  it('keeps the shown nickname in the cache when an empty one is saved', () => {
    const sent = updateFields({ nickname: '', sex: 1, unit: '新单位' });
    const record = savedRecord({ uid: 1, nickname: '旧', unit: '旧单位' }, { uid: 1, nickname: '张晓明', unit: '旧单位' }, sent, '张晓明');
    expect(record).toMatchObject({ uid: 1, nickname: '张晓明', unit: '新单位', sex: 1 });
    expect(savedRecord({}, {}, { ...sent, nickname: '新名' }, '张晓明').nickname).toBe('新名');
    expect(savedRecord({}, { real_name: 'R' }, sent, '暂无名称').nickname).toBe('');
  });
});

describe('update row', () => {
  it.each([
    ['1.2.0', 5, '检查更新 (v1.2.0_5)'],
    ['1.2.0', 0, '检查更新 (v1.2.0)'],
    ['', 3, '检查更新 (v1.0.0_3)'],
    [undefined, undefined, '检查更新 (v1.0.0)'],
  ])('version %j and code %j read %s', (name, code, text) => expect(updateRowName(name, code)).toBe(text));
});
