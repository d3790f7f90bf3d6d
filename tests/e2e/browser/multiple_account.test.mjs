// The account choice in the built client, through the real proxy to the substitute backend.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startStack } from '../stack.mjs';

const CONSENTED = { protocol_accepted_0: JSON.stringify({ type: 'number', data: 1 }) };
const ROUTE = '/pages/multiple_account/index';

// The page on top of the stack; the pages under it stay mounted but hidden.
const view = (page) => page.locator('section.tvr-page:visible');

async function control(stack, action, body) {
  const answer = await fetch(`${stack.backend.url}/__control/${action}`, {
    method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body ?? {}),
  });
  assert.equal(answer.status, 200, `control ${action}`);
}

// Logs in as a user with several accounts; `route`, when given, is then opened over the
// screen the login led to. Toasts are recorded.
async function multiLogin(route, body) {
  const stack = await startStack({ storage: CONSENTED });
  try {
    const { page } = stack;
    await page.evaluate(() => {
      window.__toasts = [];
      new MutationObserver(() => {
        const title = document.querySelector('.tvr-toast-title')?.textContent;
        if (title && window.__toasts.at(-1) !== title) window.__toasts.push(title);
      }).observe(document.body, { childList: true, subtree: true, characterData: true });
    });
    await page.locator('img.qr-image').waitFor({ timeout: 20000 });
    await control(stack, 'confirm?key=latest&multi=1');
    await page.waitForURL(/#\/pages\/multiple_account\/index\?login_token=/, { timeout: 15000 });
    if (route) await page.evaluate((r) => { location.hash = r; }, route);
    await body(stack);
  } finally {
    await stack.close();
  }
}

const calls = (stack, path) => stack.backend.log.list({ path });
const toasts = (page) => page.evaluate(() => window.__toasts);
const storedSid = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('device_sid_0')));

async function waitUntil(what, check, timeoutMs = 8000) {
  const deadline = Date.now() + timeoutMs;
  while (!(await check())) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

test('after a multi-account login: the inner list without blank uids, and a choice lands on home with its session', async () => {
  await multiLogin(null, async (stack) => {
    const { page } = stack;
    const rows = view(page).locator('.account-row');
    await rows.first().waitFor();
    assert.equal(await view(page).locator('.account-caption').textContent(), '账号选择页面');
    assert.deepEqual(await rows.locator('.account-uid').allTextContents(), ['10001', '10002']);
    assert.deepEqual(await rows.locator('.account-arrow').allTextContents(), ['>', '>']);
    const [list] = calls(stack, 'users/multiple_account_login');
    assert.ok(list.payload.login_token, 'the link parameters are sent');
    assert.equal(list.payload.uid, undefined);

    await rows.nth(1).click();
    await page.waitForURL(/#\/pages\/home\/index$/);
    assert.match(await storedSid(page), /^10002s/);
    const choice = calls(stack, 'users/multiple_account_login').at(-1);
    assert.equal(choice.payload.uid, '10002');
    assert.equal(choice.payload.login_token, list.payload.login_token);
  });
});

test('the query\'s follow-up address is used and never sent, nor are empty parameters', async () => {
  const route = `${ROUTE}?login_token=t1&channel=&error_url=app%3A%2F%2Fhome%2Fexam_menu`;
  await multiLogin(route, async (stack) => {
    const { page } = stack;
    await waitUntil('the list call', () => calls(stack, 'users/multiple_account_login').some((c) => c.payload.login_token === 't1'));
    const list = calls(stack, 'users/multiple_account_login').find((c) => c.payload.login_token === 't1');
    assert.equal('error_url' in list.payload, false);
    assert.equal('channel' in list.payload, false);

    await view(page).locator('.account-row', { hasText: '10001' }).click();
    await page.waitForURL(/#\/pages\/exam_menu\/index$/);
  });
});

test('an address inside the answer\'s data wins over the query\'s', async () => {
  await multiLogin(`${ROUTE}?login_token=t2&error_url=app%3A%2F%2Fhome%2Fexam_menu`, async (stack) => {
    const { page } = stack;
    const row = view(page).locator('.account-row', { hasText: '10002' });
    await row.waitFor();
    await control(stack, 'switches', {
      path: 'users/multiple_account_login', times: 1,
      merge: { data: { error_url: 'app://courses/old_exam?examination_id=101&title=真题' } },
    });
    await row.click();
    await page.waitForURL(/#\/pages\/course_paper_list\/index\?examination_id=101/);
  });
});

test('a refused choice shows its reason and another row can be chosen; one choice at a time', async () => {
  await multiLogin(null, async (stack) => {
    const { page } = stack;
    const rows = view(page).locator('.account-row');
    await rows.first().waitFor();
    await control(stack, 'switches', { path: 'users/multiple_account_login', error_code: 4, error_reason: '账号已冻结', delay_ms: 600, times: 1 });
    const before = calls(stack, 'users/multiple_account_login').length;
    await rows.nth(0).click();
    assert.equal(await rows.nth(0).locator('.account-arrow').textContent(), '...');
    await rows.nth(1).click();
    await waitUntil('the toast', async () => (await toasts(page)).includes('账号已冻结'));
    assert.equal(calls(stack, 'users/multiple_account_login').length, before + 1, 'the second click sent nothing');
    assert.deepEqual(await rows.locator('.account-arrow').allTextContents(), ['>', '>']);

    await rows.nth(1).click();
    await page.waitForURL(/#\/pages\/home\/index$/);
  });
});

test('a refused list toasts its fixed text; a list of blank uids shows and toasts "暂无可选账号"', async () => {
  await multiLogin(null, async (stack) => {
    const { page } = stack;
    await view(page).locator('.account-row').first().waitFor();
    await control(stack, 'switches', { path: 'users/multiple_account_login', error_code: 5, times: 1 });
    await page.evaluate((r) => { location.hash = r; }, `${ROUTE}?login_token=t3`);
    await waitUntil('the toast', async () => (await toasts(page)).includes('账号列表加载失败'));
    assert.equal(await view(page).locator('.account-state').textContent(), '暂无可选账号');

    await control(stack, 'switches', { path: 'users/multiple_account_login', merge: { users: [{ uid: '  ' }], data: { users: [] } }, times: 1 });
    await page.evaluate((r) => { location.hash = r; }, `${ROUTE}?login_token=t4`);
    await waitUntil('the second toast', async () => (await toasts(page)).includes('暂无可选账号'));
    assert.equal(await view(page).locator('.account-row').count(), 0);
  });
});
