// The built client's start flow in a real browser with the shell's bridge stubbed and the
// proxy replied to by the test: activation with the common payload, an enciphered reply
// deciphered under the key from the bridge, and the route the start page chooses.
import assert from 'node:assert/strict';
import CryptoJS from 'crypto-js';
import { PROXY_ORIGIN, openPage, servedDist } from './harness.mjs';
import { PROXY_FAILURE_TITLE, proxyFailureText } from '../../core/proxy_failure_text.js';

const KEY = 'Tvr4Dsk8';
const encipher = (object) =>
  CryptoJS.DES.encrypt(JSON.stringify(object), CryptoJS.enc.Utf8.parse(KEY), { mode: CryptoJS.mode.ECB, padding: CryptoJS.pad.Pkcs7 }).toString();

// Replies to every proxy call: activation enciphered, anything else a plain success.
async function replyToProxyCalls(context, seen) {
  await context.route(`${PROXY_ORIGIN}/**`, async (route) => {
    const request = route.request();
    const cors = { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Headers': 'Country, Content-Type, Cache-Control, Pragma' };
    if (request.method() === 'OPTIONS') return route.fulfill({ status: 204, headers: cors });
    seen.push({ url: request.url(), headers: request.headers(), body: request.postData() });
    const activation = request.url().includes('/api/devices/active');
    return route.fulfill({
      status: 200,
      headers: { ...cors, 'Content-Type': activation ? 'text/plain' : 'application/json' },
      body: activation ? encipher({ error_code: 0, sid: 'd4242' }) : '{"error_code":0}',
    });
  });
}

export default function register(suite) {
  const distUrl = () => servedDist(suite);

  suite.test('start page: a new device is activated with the common payload and sent to login', async ({ browser }) => {
    const seen = [];
    const { page, close } = await openPage(browser, `${await distUrl()}/index.html`, {
      bridge: { get_encrypted_key: KEY },
      prepare: (context) => replyToProxyCalls(context, seen),
    });
    try {
      await page.waitForFunction(() => location.hash.startsWith('#/pages/login/index'), null, { timeout: 15000 });
      const activations = seen.filter((call) => call.url.endsWith('/api/devices/active'));
      assert.equal(activations.length, 1);
      const [activation] = activations;
      assert.equal(activation.headers.country, '4');
      assert.match(activation.headers['content-type'], /^application\/x-www-form-urlencoded/);
      const payload = Object.fromEntries(new URLSearchParams(activation.body));
      assert.deepEqual(
        { code: payload.code, pf: payload.pf, an: payload.an, net: payload.net, is_tablet: payload.is_tablet, h: payload.h },
        { code: 'tavro', pf: 'mac', an: '4.0', net: 'unknown', is_tablet: '0', h: '' });
      assert.match(payload.dno, /^[0-9a-f]{34}$/);
      assert.equal(payload.sid, undefined, 'a new device sends no session id');
      const keyCalls = await page.evaluate(() => window.__bridgeCalls.filter((call) => call.cmd === 'get_encrypted_key').length);
      assert.equal(keyCalls, 1, 'the key is asked for once');
      assert.equal(await page.evaluate(() => localStorage.getItem('device_sid_0')), 'd4242', 'the deciphered session id is stored as plain text');
    } finally {
      await close();
    }
  });

  suite.test('start page: a signed-in session opens the home tab without activating', async ({ browser }) => {
    const seen = [];
    const { page, close } = await openPage(browser, `${await distUrl()}/index.html`, {
      bridge: { get_encrypted_key: KEY },
      storage: { device_sid_0: '12s9f', protocol_accepted_0: '1' },
      prepare: (context) => replyToProxyCalls(context, seen),
    });
    try {
      await page.waitForFunction(() => location.hash.startsWith('#/pages/home/index'), null, { timeout: 15000 });
      assert.equal(seen.filter((call) => call.url.endsWith('/api/devices/active')).length, 0);
    } finally {
      await close();
    }
  });

  suite.test('start page: in a shell whose proxy could not start, one message says what to do and nothing is sent', async ({ browser }) => {
    const sent = [];
    const { page, close } = await openPage(browser, `${await distUrl()}/index.html`, {
      bridge: { get_encrypted_key: KEY },
      storage: { device_sid_0: '12s9f', protocol_accepted_0: '1' },
      beforeLoad: () => { window.__TVR__.proxy = { listening: false }; },
      prepare: (context) => context.route(`${PROXY_ORIGIN}/**`, (route) => {
        sent.push(route.request().url());
        return route.abort();
      }),
    });
    try {
      const message = page.getByRole('alertdialog', { name: PROXY_FAILURE_TITLE });
      await message.waitFor({ timeout: 15000 });
      assert.deepEqual(await message.locator('p').allTextContents(), proxyFailureText(new URL(PROXY_ORIGIN).port));
      // The answer queue, the start page and the update check would all have called by now.
      await page.waitForTimeout(2000);
      assert.deepEqual(sent, []);
      assert.equal(await page.evaluate(() => location.hash), '', 'no screen was opened');
    } finally {
      await close();
    }
  });
}
