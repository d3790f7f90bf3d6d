import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBackend, api, activate, control, signIn, SIGNED_IN } from './helpers.js';

const ctx = useBackend();
const get = { method: 'GET' };

test('users/detail replies -100 with the login link for a missing, forged, guest, logged-out or expired sid', async () => {
  const guest = await activate(ctx.backend);
  const loggedOut = await signIn(ctx.backend);
  await api(ctx.backend, 'users/logout', { dno: loggedOut.dno, sid: loggedOut.sid });
  const expired = await signIn(ctx.backend);
  await control(ctx.backend, 'sessions/expire', { body: { sid: expired.sid } });
  const cases = {
    missing: undefined,
    forged: '10001sdeadbeef_tq2e8u_0000000000000000',
    guest: guest.sid,
    'logged out': loggedOut.sid,
    expired: expired.sid,
  };
  for (const [name, sid] of Object.entries(cases)) {
    const { json } = await api(ctx.backend, 'users/detail', { dno: guest.dno, ...(sid && { sid }) }, get);
    assert.deepEqual([json.error_code, json.error_url], [-100, 'app://users/login'], name);
  }
});

test('expiring every session turns signed-in sids away, while a new login works', async () => {
  const user = await signIn(ctx.backend);
  await control(ctx.backend, 'sessions/expire');
  assert.equal((await api(ctx.backend, 'users/detail', user, get)).json.error_code, -100);
  const again = await signIn(ctx.backend);
  assert.equal((await api(ctx.backend, 'users/detail', again, get)).json.error_code, 0);
});

test('a session life set by control makes old sessions expire', async () => {
  const user = await signIn(ctx.backend);
  await control(ctx.backend, 'options', { body: { session_ttl_ms: 1 } });
  await new Promise((resolve) => setTimeout(resolve, 20));
  assert.equal((await api(ctx.backend, 'users/detail', user, get)).json.error_code, -100);
});

test('users/update changes the profile; an empty nickname keeps the old one; bad input is refused', async () => {
  const user = await signIn(ctx.backend);
  const saved = await api(ctx.backend, 'users/update', { ...user, nickname: '', sex: 2, unit: ' 省人民医院 ', school: '', department: '药学部' });
  assert.equal(saved.json.error_code, 0);
  const { json } = await api(ctx.backend, 'users/detail', user, get);
  assert.deepEqual(
    [json.user_info.nickname, json.user_info.sex, json.user_info.unit, json.user_info.school, json.user_info.department],
    ['张晓明', 2, '省人民医院', '', '药学部'],
  );
  for (const bad of [{ sex: 3 }, { sex: 'x' }, { nickname: '长'.repeat(31) }]) {
    assert.notEqual((await api(ctx.backend, 'users/update', { ...user, ...bad })).json.error_code, 0, JSON.stringify(bad));
  }
  await ctx.backend.reset();
  const fresh = await signIn(ctx.backend);
  assert.equal((await api(ctx.backend, 'users/detail', fresh, get)).json.user_info.unit, '市第一人民医院', 'reset drops edits');
});

test('logout ends the session and hands back a guest sid for the device', async () => {
  const user = await signIn(ctx.backend);
  const { json } = await api(ctx.backend, 'users/logout', user);
  assert.equal(json.error_code, 0);
  assert.match(json.sid, /^d/);
  assert.equal((await api(ctx.backend, 'users/logout', user)).json.error_code, -100);
  assert.equal((await api(ctx.backend, 'home_uni/exam_menu', { dno: user.dno, sid: json.sid }, get)).json.error_code, 0);
});

test('a switch can reply to logout without a sid; the session still ends', async () => {
  const user = await signIn(ctx.backend);
  await control(ctx.backend, 'switches', { body: { path: 'users/logout', omit: ['sid'] } });
  const { json } = await api(ctx.backend, 'users/logout', user);
  assert.deepEqual(json, { error_code: 0, error_reason: '' });
  assert.equal((await api(ctx.backend, 'users/detail', user, get)).json.error_code, -100);
});

test('multiple accounts: the list sits inside data with a blank row; a choice replies with a new session', async () => {
  const user = await signIn(ctx.backend);
  const list = await api(ctx.backend, 'users/multiple_account_login', { ...user, login_token: 'abc' });
  assert.deepEqual(list.json.users, []);
  assert.deepEqual(list.json.data.users.map((row) => row.uid), ['10001', '10002', ' ']);
  const chosen = await api(ctx.backend, 'users/multiple_account_login', { ...user, uid: 10002 });
  assert.match(chosen.json.sid, SIGNED_IN);
  assert.equal((await api(ctx.backend, 'users/detail', { ...user, sid: chosen.json.sid }, get)).json.user_info.real_name, '王芳');
  assert.equal((await api(ctx.backend, 'users/detail', user, get)).json.error_code, -100, 'the old session is over');
  const stranger = await api(ctx.backend, 'users/multiple_account_login', { ...user, sid: chosen.json.sid, uid: 10003 });
  assert.notEqual(stranger.json.error_code, 0);
  assert.equal(stranger.json.sid, undefined);
});
