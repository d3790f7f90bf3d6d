// The account choice in the built client, through the real proxy to the substitute backend.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { CONSENTED, calls, control, openRoute, recordToasts, toasts, view, waitUntil, withStack } from '../stack.mjs';

const ROUTE = '/pages/multiple_account/index';

// Logs in as a user with several accounts; `route`, when given, is then opened over the
// screen the login led to. Toasts are recorded.
async function multiLogin(route, body) {
  await withStack({ storage: CONSENTED }, async (stack) => {
    const { page } = stack;
    await recordToasts(page);
    await page.locator('img.qr-image').waitFor({ timeout: 20000 });
    await control(stack, 'confirm?key=latest&multi=1');
    await page.waitForURL(/#\/pages\/multiple_account\/index\?login_token=/, { timeout: 15000 });
    if (route) await openRoute(page, route);
    await body(stack);
  });
}

const storedSid = (page) => page.evaluate(() => localStorage.getItem('device_sid_0'));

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

test('an address inside the reply\'s data wins over the query\'s', async () => {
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
    await openRoute(page, `${ROUTE}?login_token=t3`);
    await waitUntil('the toast', async () => (await toasts(page)).includes('账号列表加载失败'));
    assert.equal(await view(page).locator('.account-state').textContent(), '暂无可选账号');

    await control(stack, 'switches', { path: 'users/multiple_account_login', merge: { users: [{ uid: '  ' }], data: { users: [] } }, times: 1 });
    await openRoute(page, `${ROUTE}?login_token=t4`);
    await waitUntil('the second toast', async () => (await toasts(page)).includes('暂无可选账号'));
    assert.equal(await view(page).locator('.account-row').count(), 0);
  });
});
