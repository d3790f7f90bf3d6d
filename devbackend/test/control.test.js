import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBackend, api, wxcx, control, activate, signIn } from './helpers.js';

const ctx = useBackend();
const get = { method: 'GET' };
const setSwitch = (body) => control(ctx.backend, 'switches', { body });

test('the log holds method, path, headers and the decoded payload of both families', async () => {
  const device = await activate(ctx.backend);
  await api(ctx.backend, 'users/update', { ...device, nickname: '小明 & 朋友', sex: 1, flag: 'undefined' });
  await api(ctx.backend, 'home_uni/index', { ...device, examination_id: 101 }, get);
  await wxcx(ctx.backend, 'questions/daily_exercise_course', { sid: device.sid, version_code: 1, nested: { a: 1 } });
  await wxcx(ctx.backend, 'examinations/index', { sid: device.sid, name: '药师' }, get);
  const { json } = await control(ctx.backend, 'log', get);
  const [activation, update, home, daily, search] = json.entries;
  assert.equal(activation.endpoint, 'devices/active');
  assert.deepEqual([update.method, update.path, update.family], ['POST', '/api/users/update', 'api']);
  assert.equal(update.headers.country, '4');
  assert.ok(update.rawHeaders.includes('Country'));
  assert.deepEqual(update.payload, { dno: device.dno, sid: device.sid, nickname: '小明 & 朋友', sex: '1', flag: 'undefined' });
  assert.match(update.body, /nickname=%E5%B0%8F%E6%98%8E\+%26\+/);
  assert.deepEqual([home.method, home.query.examination_id, home.payload.examination_id, home.encrypted], ['GET', '101', '101', true]);
  assert.deepEqual([daily.family, daily.payload.version_code, daily.payload.nested], ['wxcx', 1, { a: 1 }]);
  assert.equal(search.payload.name, '药师');
  assert.ok(json.entries.every((e) => e.status === 200 && !Number.isNaN(Date.parse(e.time))));
  const filtered = await control(ctx.backend, `log?path=users/update&since=${activation.seq}`, get);
  assert.deepEqual(filtered.json.entries.map((e) => e.seq), [update.seq]);
});

test('a switch replies with a chosen envelope, HTTP status or merged fields, then is cleared', async () => {
  const device = await activate(ctx.backend);
  await setSwitch({ path: 'home_uni/exam_menu', error_code: -99, error_reason: '请先选择考试', error_url: '/pages/category/index' });
  assert.deepEqual((await api(ctx.backend, 'home_uni/exam_menu', device, get)).json,
    { error_code: -99, error_reason: '请先选择考试', error_url: '/pages/category/index' });
  await setSwitch({ path: 'home_uni/exam_menu', status: 503, merge: { exam_menus: [], extra: '附加' } });
  const merged = await api(ctx.backend, 'home_uni/exam_menu', device, get);
  assert.deepEqual([merged.status, merged.json.error_code, merged.json.exam_menus, merged.json.extra], [503, 0, [], '附加']);
  await control(ctx.backend, 'switches?path=home_uni/exam_menu', { method: 'DELETE' });
  assert.ok((await api(ctx.backend, 'home_uni/exam_menu', device, get)).json.exam_menus.length > 0);
});

test('a switch with times bends only that many requests', async () => {
  const device = await activate(ctx.backend);
  await setSwitch({ path: 'devices/active', error_code: -500, error_reason: 'request:fail timeout', times: 2 });
  const codes = [];
  for (let i = 0; i < 3; i += 1) codes.push((await api(ctx.backend, 'devices/active', device)).json.error_code);
  assert.deepEqual(codes, [-500, -500, 0]);
  assert.deepEqual((await control(ctx.backend, 'switches', get)).json.switches, {});
});

test('a delay holds the reply back', async () => {
  const device = await activate(ctx.backend);
  await setSwitch({ path: 'banners/index', delay_ms: 300 });
  const started = Date.now();
  const reply = await api(ctx.backend, 'banners/index', device, get);
  assert.ok(Date.now() - started >= 290);
  assert.equal(reply.json.error_code, 0);
});

test('fail replies HTTP 500 or drops the connection', async () => {
  const device = await activate(ctx.backend);
  await setSwitch({ path: 'banners/index', fail: 'http500' });
  const broken = await api(ctx.backend, 'banners/index', device, get);
  assert.deepEqual([broken.status, broken.json], [500, undefined]);
  await setSwitch({ path: 'banners/index', fail: 'drop' });
  await assert.rejects(api(ctx.backend, 'banners/index', device, get));
  const { json } = await control(ctx.backend, 'log?path=banners/index', get);
  assert.deepEqual(json.entries.map((e) => e.status), [500, 'dropped']);
});

test('bad switches and unknown actions are refused', async () => {
  const cases = [
    { path: 'x', fail: 'explode' },
    { path: 'x', delay_ms: -1 },
    { path: 'x', times: 0 },
    { path: 'x', merge: [1] },
    { path: 'x', omit: 'sid' },
    { path: 'x', colour: 'red' },
    { fail: 'drop' },
  ];
  for (const body of cases) assert.equal((await setSwitch(body)).status, 400, JSON.stringify(body));
  assert.equal((await control(ctx.backend, 'update', { body: { mode: 'maybe' } })).status, 400);
  assert.equal((await control(ctx.backend, 'nothing-here')).status, 404);
  const malformed = await fetch(`${ctx.backend.url}/__control/switches`, { method: 'POST', body: '{oops' });
  assert.equal(malformed.status, 400);
});

test('reset clears the log, switches, update mode and sessions handed out before', async () => {
  const user = await signIn(ctx.backend);
  await setSwitch({ path: 'banners/index', fail: 'drop' });
  await control(ctx.backend, 'update', { body: { mode: 'forced' } });
  await control(ctx.backend, 'reset');
  assert.deepEqual((await control(ctx.backend, 'log', get)).json.entries, []);
  assert.equal((await api(ctx.backend, 'banners/index', user, get)).status, 200);
  const update = await api(ctx.backend, 'home_uni/check_update_v2', { ...user, version_code: 1, version_name: '1.0.0' }, get);
  assert.equal(update.json.data.has_update, 0);
  // Session ids carry their own signature, so a signed-in client stays signed in.
  assert.equal((await api(ctx.backend, 'users/detail', user, get)).json.error_code, 0);
});

test('the update offer follows the chosen mode', async () => {
  const device = await activate(ctx.backend);
  const check = () => api(ctx.backend, 'home_uni/check_update_v2', { ...device, pf: 'mac', ver: '1.0.0', verc: 1 }, get);
  await control(ctx.backend, 'update', { body: { mode: 'normal' } });
  const normal = (await check()).json;
  assert.deepEqual([normal.data.has_update, normal.data.force_update, normal.data.version_code], [1, 0, 5]);
  assert.ok(normal.data.download_url.startsWith(ctx.backend.url));
  assert.equal((await fetch(normal.data.download_url)).status, 200);
  await control(ctx.backend, 'update', { body: { mode: 'forced' } });
  const forced = (await check()).json;
  assert.deepEqual([forced.data.force_update, forced.data.min_support_version_code], [1, 5]);
  await control(ctx.backend, 'update', { body: { mode: 'expired' } });
  const expired = (await check()).json;
  assert.equal(expired.is_expired, 1);
  assert.match(expired.sid, /^d/);
});
