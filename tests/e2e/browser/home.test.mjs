// The home screen in the built client: normal and forced update popups, an expired session
// sent back to login, replies that lead away, and a link to a screen the client lacks.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { CONSENTED, control, readStored, recordToasts, texts, toasts, waitUntil, withStack } from '../stack.mjs';

// Signs in by confirming the QR code once the backend offers the given update mode.
async function withHomeOffering(mode, body) {
  await withStack({ storage: CONSENTED }, async (stack) => {
    await control(stack, 'update', { mode });
    await stack.page.locator('img.qr-image').waitFor();
    await control(stack, 'confirm?key=latest');
    await body(stack);
  });
}

const until = (what, check) => waitUntil(what, check, 5000);

test('a normal update can be put off, and "立即更新" opens the download address in the browser', async () => {
  await withHomeOffering('normal', async (stack) => {
    const { page } = stack;
    await page.getByText('发现新版本').waitFor({ timeout: 10000 });
    assert.equal(await page.locator('.update-version').textContent(), 'v1.2.0');
    assert.deepEqual(await page.locator('.update-line').allTextContents(), ['新增历年真题按年份练习', '优化扫码登录速度', '修复若干已知问题']);
    const [check] = stack.backend.log.list({ path: 'home_uni/check_update_v2' });
    assert.deepEqual(
      { pf: check.payload.pf, ver: check.payload.ver, verc: check.payload.verc, version_code: check.payload.version_code, code: check.payload.code },
      { pf: 'mac', ver: '1.0.0', verc: '1', version_code: '1', code: 'tavro' },
    );

    await page.getByText('立即更新').click();
    await until('the address to open', () => stack.opened.length > 0);
    assert.deepEqual(stack.opened, [`${stack.backend.url}/download/tavrin-desktop`]);
    assert.equal(await page.locator('.update-panel').count(), 1, 'the popup stays after opening the address');
    await page.getByText('稍后再说').click();
    assert.equal(await page.locator('.update-panel').count(), 0);
  });
});

test('a forced update cannot be closed', async () => {
  await withHomeOffering('forced', async (stack) => {
    const { page } = stack;
    await page.getByText('发现新版本').waitFor({ timeout: 10000 });
    assert.equal(await page.getByText('稍后再说').count(), 0);
    await page.mouse.click(20, 20);
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('.update-panel').count(), 1);
    await page.getByText('立即更新').click();
    await until('the address to open', () => stack.opened.length === 1);
  });
});

test('is_expired sends the user back to login with a fresh guest session', async () => {
  await withHomeOffering('expired', async (stack) => {
    const { page } = stack;
    await page.waitForURL(/#\/pages\/home\/index/, { timeout: 10000 });
    await page.waitForURL(/#\/pages\/login\/index\?url=%2Fpages%2Fhome%2Findex/, { timeout: 10000 });
    const sid = await readStored(page, 'device_sid_0');
    assert.ok(sid);
    assert.doesNotMatch(sid.replace(/^\d+/, ''), /^s/, 'the expired reply hands over a guest session');
    assert.equal(await page.locator('.update-panel').count(), 0);
  });
});

test('a home reply that needs an exam choice leads to the category screen', async () => {
  await withHomeOffering('none', async (stack) => {
    const { page } = stack;
    await page.locator('.subject-name').filter({ hasText: '执业药师（西药）' }).waitFor({ timeout: 10000 });
    await control(stack, 'switches', { path: 'home_uni/index', error_code: -200, error_reason: '请选择考试' });
    await page.locator('.tvr-tabbar').getByText('我的').click();
    await page.locator('.tvr-tabbar').getByText('首页').click();
    await page.waitForURL(/#\/pages\/category\/index/, { timeout: 10000 });
  });
});

// The request layer follows a -99/-100 link by itself; the screen must not navigate a second time.
test('a home reply of -100 with a link leads to login once', async () => {
  await withHomeOffering('none', async (stack) => {
    const { page, consoleLines } = stack;
    await page.locator('.subject-name').filter({ hasText: '执业药师（西药）' }).waitFor({ timeout: 10000 });
    await control(stack, 'switches', { path: 'home_uni/index', error_code: -100, error_reason: '登录已过期', error_url: 'app://users/login', times: 1 });
    const mark = consoleLines.length;
    const navigations = () => consoleLines.slice(mark).filter((line) => line.startsWith('log: 跳转'));
    await page.locator('.tvr-tabbar').getByText('我的').click();
    await page.locator('.tvr-tabbar').getByText('首页').click();
    await page.waitForURL(/#\/pages\/login\/index/, { timeout: 10000 });
    await until('the navigation to be logged', () => navigations().length > 0);
    assert.deepEqual(navigations(), ['log: 跳转成功：/pages/login/index']);
  });
});

test('a bank whose screen the client lacks says "暂未开放" and logs the refusal', async () => {
  await withHomeOffering('none', async (stack) => {
    const { page, consoleLines } = stack;
    await recordToasts(page);
    const bank = page.locator('.menu-card-plain').filter({ hasText: '考前密卷' });
    await bank.waitFor({ timeout: 10000 });
    await bank.click();
    await until('the toast', async () => (await toasts(page)).includes('暂未开放'));
    assert.ok(consoleLines.some((line) => line.startsWith('log: 跳转失败')), 'the refusal is logged');
    assert.match(page.url(), /#\/pages\/home\/index/);
  });
});

// Holds every request whose address matches `pattern` until the returned function is called.
async function holdRequests(page, pattern) {
  let release;
  const released = new Promise((resolve) => { release = resolve; });
  await page.route(pattern, async (route) => {
    await released;
    await route.continue();
  });
  return release;
}

test('a new start shows the home last seen at once, then the backend\'s; another session never sees it', async () => {
  await withHomeOffering('none', async (stack) => {
    const { page } = stack;
    const points = page.locator('.point-title');
    await points.first().waitFor({ timeout: 10000 });
    const seen = await texts(points);

    await control(stack, 'switches', { path: 'home_uni/exam_menu', merge: { exam_menus: [{ name: '新题库', list: [{ chapter_point_title: '新章节', do_num: 1, all_num: 2 }] }] } });
    const release = await holdRequests(page, /\/home_uni\/exam_menu/);
    await page.reload();
    await page.waitForURL(/#\/pages\/home\/index/, { timeout: 10000 });
    await until('the kept chapter points', async () => JSON.stringify(await texts(points)) === JSON.stringify(seen));
    assert.equal(await page.getByText('购买可刷题').count(), 0);
    release();
    await until('the backend\'s chapter points', async () => JSON.stringify(await texts(points)) === '["新章节(1/2)"]');

    // Another signed-in session on this device: its home starts empty until its own replies come
    // (every backend call held here: the backend does not know this session and would send it to log in).
    await page.unroute(/\/home_uni\/exam_menu/);
    await holdRequests(page, /\/api\//);
    await page.evaluate(() => localStorage.setItem('device_sid_0', '10002s_another_user'));
    await page.reload();
    await page.waitForURL(/#\/pages\/home\/index/, { timeout: 10000 });
    await page.getByText('购买可刷题').waitFor({ timeout: 10000 });
    assert.equal(await points.count(), 0);
  });
});
