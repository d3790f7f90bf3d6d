// QR login in the built client, through the real proxy to the substitute backend.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { CONSENTED, calls, control, pageTimePassed, readStored, requestsSent, waitUntil, withStack } from '../stack.mjs';
import { POLL_INTERVAL_MS } from '../../../web/pages/login/poll_interval.js';

test('a first start asks for consent and requests no QR code until "同意并继续" (focused, so Enter works) activates the device', async () => {
  await withStack({}, async (stack) => {
    const { page } = stack;
    await page.getByText('同意并继续').waitFor();
    await page.getByText('欢迎使用Tavrin').waitFor();
    // A code asked for at start goes out with the start's own requests: once they are done,
    // none is under way.
    await page.waitForLoadState('networkidle', { timeout: 20000 });
    assert.equal(calls(stack, 'home_uni/scan_login_qrcode').length, 0);
    const activationsBefore = calls(stack, 'devices/active').length;

    assert.equal(await page.evaluate(() => document.activeElement?.textContent), '同意并继续');
    await page.keyboard.press('Enter');
    const qr = page.locator('img.qr-image');
    await qr.waitFor();
    assert.match(await qr.getAttribute('src'), /\/qrcode\/[0-9a-f]+\.png$/);
    assert.equal(await qr.evaluate((img) => img.complete && img.naturalWidth > 0), true, 'the QR image loads');
    assert.equal(await page.locator('.consent-card').count(), 0);
    assert.equal(await page.locator('.qr-status').textContent(), '请使用手机端扫码登录');
    const [qrCall] = calls(stack, 'home_uni/scan_login_qrcode');
    assert.equal(qrCall.payload.type, '3');
    assert.ok(calls(stack, 'devices/active').length >= Math.max(activationsBefore, 1), 'the device is activated');
    assert.equal(await readStored(page, 'protocol_accepted_0'), 1);
  });
});

test('the agreements open inside the client; "暂不使用" closes the popup, leaves consent unstored and keeps the QR code away', async () => {
  await withStack({}, async (stack) => {
    const { page } = stack;
    await page.locator('.consent-card').getByText('《用户协议》').click();
    await page.waitForURL(/#\/pages\/webview\/index\?url=/);
    assert.match(await page.locator('iframe.webview-frame').getAttribute('src'), /\/m\/agreement\/service\?code=tavro&fr=market_appstore_02$/);
    await page.locator('.tvr-navbar-back').click();
    await page.getByText('暂不使用').click();
    await page.getByText('请先同意协议后再使用').waitFor();
    await page.getByText('重新获取二维码').click();
    await page.getByText('同意并继续').waitFor();
    assert.equal(calls(stack, 'home_uni/scan_login_qrcode').length, 0);
    assert.equal(await readStored(page, 'protocol_accepted_0'), null);
  });
});

test('confirming the scan logs in and lands on home with the exam, banners and question banks', async () => {
  await withStack({ storage: CONSENTED }, async (stack) => {
    const { page } = stack;
    await page.locator('img.qr-image').waitFor();
    await control(stack, 'scan?key=latest');
    await page.getByText('已扫码，请在手机端确认登录').waitFor();
    await control(stack, 'confirm?key=latest');
    await page.waitForURL(/#\/pages\/home\/index/, { timeout: 10000 });

    const sid = await readStored(page, 'device_sid_0');
    assert.match(sid, /^\d*s/, 'a signed-in session id is stored');
    const [result] = calls(stack, 'home_uni/scan_login_result').slice(-1);
    assert.ok(result.payload.scan_key, 'polls carry the scan key');
    await page.locator('.subject-name').filter({ hasText: '执业药师（西药）' }).waitFor();
    await page.locator('.banner-image').first().waitFor();
    assert.equal(await page.locator('.banner-strip .banner-image').count(), 3);
    await page.getByText('第一章 药物与药学专业知识').waitFor();
    assert.equal(await page.locator('.practice-heading').textContent(), '题库练习');
    assert.deepEqual(await page.locator('.quick-name').allTextContents(), ['我的错题', '我的收藏']);
    const homeCall = calls(stack, 'home_uni/index').at(-1);
    assert.equal(homeCall.payload.sid, sid);
    assert.equal(homeCall.headers.country, '4');
  });
});

test('an expired key stops the poll until a new code is fetched', async () => {
  await withStack({ storage: CONSENTED }, async (stack) => {
    const { page } = stack;
    const sent = requestsSent(page, 'home_uni/scan_login_result');
    await page.locator('img.qr-image').waitFor();
    await control(stack, 'qr/expire?key=latest');
    await page.getByText('二维码已失效，请重新获取').waitFor({ timeout: 5000 });
    // One poll is under way at a time, and the one that read the expiry is answered; a live
    // poll timer fires within one interval of page time.
    const polls = calls(stack, 'home_uni/scan_login_result').length;
    const sentBefore = sent();
    await pageTimePassed(page, POLL_INTERVAL_MS);
    assert.equal(sent(), sentBefore, 'no poll after the expired reply');
    assert.equal(calls(stack, 'home_uni/scan_login_result').length, polls, 'no poll after the expired reply');
    assert.equal(await page.locator('.qr-status').textContent(), '二维码已失效，请重新获取');

    await page.getByText('重新获取二维码').click();
    await page.getByText('请使用手机端扫码登录').waitFor();
    assert.equal(calls(stack, 'home_uni/scan_login_qrcode').length, 2);
    await waitUntil('the new key polled', () => calls(stack, 'home_uni/scan_login_result').length > polls);
  });
});

test('a late poll reply about a replaced code leaves the new code and its poll alone', async () => {
  await withStack({ storage: CONSENTED }, async (stack) => {
    const { page } = stack;
    const polls = () => calls(stack, 'home_uni/scan_login_result');
    await page.locator('img.qr-image').waitFor();
    const before = polls().length;
    // The next poll of the current code is held back and then replies that the code expired.
    await control(stack, 'switches', { path: 'home_uni/scan_login_result', delay_ms: 3000, times: 1 });
    await control(stack, 'qr/expire?key=latest');
    await waitUntil('the held-back poll', () => polls().length > before);
    const late = polls()[before];
    await page.getByText('重新获取二维码').click();
    await waitUntil('the new code', () => calls(stack, 'home_uni/scan_login_qrcode').length === 2);
    await waitUntil('the late reply', () => late.status !== undefined, 15000);
    const seen = polls().length;
    await waitUntil('a poll of the new code after the late reply', () => polls().slice(seen)
      .some((entry) => entry.payload.scan_key !== late.payload.scan_key), 15000);
    assert.equal(await page.locator('.qr-status').textContent(), '请使用手机端扫码登录');
  });
});

test('a QR code without a scan key is shown but never polled; "刷新状态" only explains', async () => {
  await withStack({ storage: CONSENTED }, async (stack) => {
    await control(stack, 'switches', { path: 'home_uni/scan_login_qrcode', merge: { scan_key: '' } });
    const { page } = stack;
    await page.reload();
    stack.backend.log.clear();
    await page.getByText('二维码缺少登录凭证，无法刷新登录状态').waitFor();
    await page.getByText('刷新状态').click();
    await page.getByText('暂无二维码登录凭证，请重新获取二维码').waitFor();
    // A poll timer, had one started, fires within one interval of page time.
    await pageTimePassed(page, POLL_INTERVAL_MS);
    assert.equal(calls(stack, 'home_uni/scan_login_result').length, 0);
  });
});

test('a login started from the personal centre returns there', async () => {
  await withStack({ storage: CONSENTED, route: '/pages/login/index?url=%2Fpages%2Fmine%2Findex', backend: { autoConfirmMs: 0 } }, async (stack) => {
    await stack.page.waitForURL(/#\/pages\/mine\/index/, { timeout: 10000 });
    await stack.page.getByText('张晓明').waitFor();
  });
});
