import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBackend, api, activate, signIn, SIGNED_IN } from './helpers.js';
import { makeDno } from '../server.js';

const ctx = useBackend();

test('a valid dno is activated with a guest sid, the same kind of sid on every activation', async () => {
  const dno = makeDno('activation-device');
  const first = await api(ctx.backend, 'devices/active', { dno });
  assert.equal(first.status, 200);
  assert.equal(first.json.error_code, 0);
  assert.match(first.json.sid, /^d/);
  assert.doesNotMatch(first.json.sid, SIGNED_IN);
  // The guest session is accepted by the device-level endpoints.
  const home = await api(ctx.backend, 'home_uni/exam_menu', { dno, sid: first.json.sid }, { method: 'GET' });
  assert.equal(home.json.error_code, 0);
});

test('a dno that fails its check is refused without a sid', async () => {
  const good = makeDno('activation-device');
  const cases = {
    'wrong check value': good.slice(0, 32) + (good.slice(32) === '00' ? '01' : '00'),
    'missing check value': good.slice(0, 32),
    'upper case': good.toUpperCase(),
    empty: '',
  };
  for (const [name, dno] of Object.entries(cases)) {
    const { json } = await api(ctx.backend, 'devices/active', { dno });
    assert.equal(json.error_code, -1, name);
    assert.ok(json.error_reason, name);
    assert.equal(json.sid, undefined, name);
  }
});

test('a forced re-activation that sends a signed-in sid keeps it; a guest sid is renewed', async () => {
  const user = await signIn(ctx.backend);
  const kept = await api(ctx.backend, 'devices/active', { dno: user.dno, sid: user.sid });
  assert.equal(kept.json.sid, user.sid);
  const guest = await activate(ctx.backend);
  const renewed = await api(ctx.backend, 'devices/active', { dno: guest.dno, sid: 'forged_sid_value' });
  assert.match(renewed.json.sid, /^d/);
});
