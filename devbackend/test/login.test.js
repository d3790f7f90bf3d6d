import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import jsQR from 'jsqr';
import { PNG } from 'pngjs';
import { useBackend, api, activate, control, SIGNED_IN } from './helpers.js';

async function issueQr(backend) {
  const device = await activate(backend);
  const qr = await api(backend, 'home_uni/scan_login_qrcode', { dno: device.dno, sid: device.sid, type: 3 });
  assert.equal(qr.json.error_code, 0);
  const poll = () => api(backend, 'home_uni/scan_login_result', { dno: device.dno, sid: device.sid, scan_key: qr.json.scan_key, type: 3 });
  return { device, key: qr.json.scan_key, imageUrl: qr.json.qr_code_url, poll };
}

describe('QR login confirmed by hand', () => {
  const ctx = useBackend();

  test('the QR image is a PNG served here that encodes the confirm address', async () => {
    const { key, imageUrl } = await issueQr(ctx.backend);
    assert.ok(imageUrl.startsWith(`${ctx.backend.url}/`));
    const response = await fetch(imageUrl);
    assert.equal(response.headers.get('content-type'), 'image/png');
    const png = PNG.sync.read(Buffer.from(await response.arrayBuffer()));
    const decoded = jsQR(new Uint8ClampedArray(png.data), png.width, png.height);
    assert.equal(decoded.data, `${ctx.backend.url}/__control/confirm?key=${key}`);
    // Opening that address is what confirms the login.
    assert.equal((await fetch(decoded.data)).status, 200);
  });

  test('waiting, scanned, then confirmed with a signed-in sid that the user endpoints accept', async () => {
    const { key, poll, device } = await issueQr(ctx.backend);
    const waiting = await poll();
    assert.deepEqual([waiting.json.error_code, waiting.json.status, waiting.json.sid], [0, 'waiting', undefined]);
    await control(ctx.backend, `scan?key=${key}`);
    assert.equal((await poll()).json.status, 'scanned');
    const confirmed = await control(ctx.backend, `confirm?key=${key}&uid=10002`, { method: 'GET' });
    assert.equal(confirmed.json.state, 'confirmed');
    const result = await poll();
    assert.equal(result.json.status, 'confirmed');
    assert.match(result.json.sid, SIGNED_IN);
    assert.equal(result.json.error_url, undefined);
    assert.equal((await poll()).json.sid, result.json.sid, 'a repeated poll replies with the same session');
    const detail = await api(ctx.backend, 'users/detail', { dno: device.dno, sid: result.json.sid }, { method: 'GET' });
    assert.equal(detail.json.user_info.uid, 10002);
  });

  test('a login confirmed for several accounts leads to the account choice', async () => {
    const { key, poll } = await issueQr(ctx.backend);
    await control(ctx.backend, 'confirm', { body: { key, multi: 1 } });
    const result = await poll();
    assert.match(result.json.sid, SIGNED_IN);
    assert.equal(result.json.error_url, `app://users/multiple_account_login?login_token=${key}`);
  });

  test('keys expire by control or unknown keys are invalid; neither hands out a sid', async () => {
    const { key, poll } = await issueQr(ctx.backend);
    await control(ctx.backend, 'qr/expire', { body: { key } });
    assert.deepEqual([(await poll()).json.status, (await poll()).json.sid], ['expired', undefined]);
    const device = await activate(ctx.backend);
    const unknown = await api(ctx.backend, 'home_uni/scan_login_result', { ...device, scan_key: 'nope', type: 3 });
    assert.equal(unknown.json.status, 'invalid');
    assert.equal((await control(ctx.backend, 'confirm?key=nope')).status, 404);
  });

  test('a QR code needs an activated device and the desktop client type', async () => {
    const device = await activate(ctx.backend);
    const noSession = await api(ctx.backend, 'home_uni/scan_login_qrcode', { dno: device.dno, type: 3 });
    assert.deepEqual([noSession.json.error_code, noSession.json.error_url], [-100, 'app://users/login']);
    const wrongType = await api(ctx.backend, 'home_uni/scan_login_qrcode', { ...device, type: 1 });
    assert.notEqual(wrongType.json.error_code, 0);
    assert.equal(wrongType.json.qr_code_url, undefined);
  });
});

describe('QR login with auto-confirm and a short key life', () => {
  // The QR clock is the test's own, so a busy machine cannot move a poll into the next state.
  const clock = { ms: 0 };
  const ctx = useBackend({ autoConfirmMs: 600, qrTtlMs: 400, now: () => clock.ms });

  test('an auto-confirmed key is scanned halfway and confirmed at the end, despite the key life', async () => {
    const { poll } = await issueQr(ctx.backend);
    assert.equal((await poll()).json.status, 'waiting');
    clock.ms += 350;
    assert.equal((await poll()).json.status, 'scanned');
    clock.ms += 300;
    const result = await poll();
    assert.equal(result.json.status, 'confirmed');
    assert.match(result.json.sid, SIGNED_IN);
  });

  test('without auto-confirm an unconfirmed key expires after its life', async () => {
    await control(ctx.backend, 'options', { body: { auto_confirm_ms: null } });
    const { poll } = await issueQr(ctx.backend);
    assert.equal((await poll()).json.status, 'waiting');
    clock.ms += 450;
    assert.equal((await poll()).json.status, 'expired');
  });
});
