// The product as a user meets it: the real shell with the embedded client, through its own
// proxy, against the substitute backend. First start: consent popup, accepted from the
// keyboard, QR login confirmed by the backend, home. Second start with the same data
// folder: signed in, the home last seen painted at once, then the client's own. Screenshots
// are kept under TVR_ARTIFACTS.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startBackend } from '../../devbackend/server.js';
import { waitFor, settled, lastSeq, launchShell, findWindow, firstStartMs, pressKeys, screenshot, quitShell } from './shell_driver.mjs';

const binary = process.env.CLIENT_E2E_BINARY;
const artifacts = process.env.TVR_ARTIFACTS || mkdtempSync(join(tmpdir(), 'tvr-artifacts-'));
const calls = (backend, endpoint, since = 0) => backend.log.list({ path: endpoint }).filter((entry) => entry.seq > since);

// A rendered screen has anti-aliased text and pictures: thousands of colours, not a handful.
function assertRendered(id, name) {
  const colours = screenshot(id, join(artifacts, `${name}.png`));
  assert.ok(colours > 200, `${name}.png shows a rendered screen (${colours} colours)`);
}

test('first start logs in by QR code and lands on home; the next start is signed in', async () => {
  const backend = await startBackend({ port: 0, autoConfirmMs: 3000 });
  after(() => backend.close());
  const dataHome = mkdtempSync(join(tmpdir(), 'tvr-client-'));

  const first = launchShell(binary, { target: backend.url, dataHome });
  const id = await findWindow(first);
  const answered = (endpoint, since) => calls(backend, endpoint, since).some((entry) => entry.status !== undefined);
  await settled(id, 'the consent popup drawn', { until: () => waitFor('the start flow', () => answered('devices/active'), firstStartMs), timeoutMs: firstStartMs });
  assertRendered(id, '01-consent');
  assert.equal(calls(backend, 'home_uni/scan_login_qrcode').length, 0, 'no QR code before consent');

  // The popup's primary button holds the focus, as in any dialog.
  await settled(id, 'the QR code shown', {
    action: () => pressKeys(id, 'Return'),
    until: () => waitFor('the QR code', () => answered('home_uni/scan_login_qrcode')),
  });
  assertRendered(id, '02-qr-login');

  // Answered, the request of a signed-in session for home; the login toast shows for half a
  // second over it.
  const signedInHome = () => calls(backend, 'home_uni/index').find((entry) => /^\d+s/.test(entry.payload.sid ?? ''));
  await settled(id, 'home drawn after the login', { until: () => waitFor('the signed-in home', () => signedInHome()?.status !== undefined, 30000), stillMs: 1000 });
  assertRendered(id, '03-home');

  const [activation] = calls(backend, 'devices/active');
  assert.ok(activation, 'the device was activated');
  assert.equal(activation.payload.dno.length, 34);
  assert.equal(activation.headers.country, '4');
  assert.equal(activation.headers['user-agent']?.includes('Tavrin') ?? false, false);
  for (const [field, value] of Object.entries({ code: 'tavro', pf: 'mac', an: '4.0', net: 'unknown', is_tablet: '0' }))
    assert.equal(activation.payload[field], value, `common payload field ${field}`);
  assert.ok(calls(backend, 'home_uni/scan_login_result').length >= 1, 'the scan result was polled');
  const signedIn = calls(backend, 'home_uni/index').at(-1);
  assert.equal(signedIn.headers.country, '4');
  assert.equal(signedIn.payload.dno, activation.payload.dno);
  assert.ok(signedIn.encrypted, 'home replies were enciphered, so the client used the key from the shell');

  assert.equal(await quitShell(id, first), 0);
  assert.equal(first.out.stdout, '');
  assert.match(first.out.stderr.split('\n')[0], /^desktop proxy target: http:\/\/127\.0\.0\.1:\d+$/);

  const since = lastSeq(backend);
  const second = launchShell(binary, { target: backend.url, dataHome, env: { TVR_STARTUP_MARKS: '1' } });
  const secondId = await findWindow(second);
  await settled(secondId, 'home drawn on the second start', { until: () => waitFor('home on the second start', () => answered('home_uni/index', since)) });
  // The home seen last was painted before the client had loaded, then gave way to the client's.
  const mark = (name) => new RegExp(`^startup mark ${name} \\d+$`, 'm').test(second.out.stderr);
  await waitFor('the start picture to give way to the client', () => mark('start-picture-retired'));
  assert.ok(mark('start-picture-shown'), 'the second start showed the start picture');
  assertRendered(secondId, '04-home-second-start');
  assert.equal(calls(backend, 'home_uni/scan_login_qrcode', since).length, 0, 'no QR login on the second start');
  assert.match(calls(backend, 'home_uni/index', since)[0].payload.sid, /^\d+s/);
  assert.equal(await quitShell(secondId, second), 0);
});
