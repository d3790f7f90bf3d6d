// My question banks and the daily practice subjects in the built client, through the real
// proxy to the substitute backend.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { CONSENTED, calls, control, openRoute, repliesTaken, texts, toasts, view, waitUntil, withSignedIn, withStack } from '../stack.mjs';

const signedIn = (route, body, { autoConfirmMs = 200 } = {}) => withSignedIn({ route, autoConfirmMs }, body);

const BANKS = '/pages/exam_menu/index';
const DAILY = '/pages/examination_course/index';

test('banks: chapter-point card, link cards with desc fallbacks, and their links', async () => {
  await signedIn(BANKS, async (stack) => {
    const { page } = stack;
    const cards = view(page).locator('.bank-card');
    await cards.first().waitFor();
    assert.equal(await cards.first().locator('.bank-name').textContent(), '章节练习');
    assert.equal(await cards.first().locator('.bank-desc-inline').textContent(), '按考点逐章突破');
    assert.deepEqual(await texts(cards.first().locator('.point-title')), [
      '第一章 药物与药学专业知识(3/7)', '第二章 药物的结构与作用(0/7)', '第三章 药物固体制剂(7/7)',
    ]);
    const links = view(page).locator('.bank-link');
    assert.deepEqual(await texts(links.locator('.bank-desc')), ['近五年考试真题', '已做: 5/80', '开始练习']);
    assert.deepEqual(await texts(links.locator('.bank-button')), ['去做题', '开始练习', '开始练习']);
    assert.equal(await view(page).locator('.return-overlay').count(), 0);

    const since = stack.consoleLines.length;
    await links.nth(2).locator('.bank-button').click();
    await waitUntil('the course detail link', () => stack.consoleLines.slice(since).some((l) => l.includes('courses/detail')));

    await links.nth(1).click();
    await page.waitForURL(/#\/pages\/course_list\/index\?examination_id=101/);
  });
});

test('banks: without a session the user logs in and comes back', async () => {
  // A device that never logged in opens the banks directly, so no other login page is polling.
  await withStack({ storage: CONSENTED, route: BANKS }, async (stack) => {
    const { page } = stack;
    await page.waitForURL(/#\/pages\/login\/index\?url=%2Fpages%2Fexam_menu%2Findex$/, { timeout: 20000 });
    await view(page).locator('img.qr-image').waitFor();
    assert.equal(calls(stack, 'home/exam_menu_v6').length, 0);
    await control(stack, 'confirm?key=latest');
    await page.waitForURL(/#\/pages\/exam_menu\/index$/, { timeout: 15000 });
    await view(page).locator('.bank-card').first().waitFor();
  });
});

test('banks: an empty list shows the return overlay, whose button goes to the home tab', async () => {
  await signedIn('/pages/course_list/index', async (stack) => {
    const { page } = stack;
    await control(stack, 'switches', { path: 'home/exam_menu_v6', merge: { exam_menus: [] }, times: 1 });
    await openRoute(page, BANKS);
    const button = view(page).getByText('未购题库点击返回首页');
    await button.waitFor();
    assert.equal(await view(page).locator('.bank-card').count(), 0);
    await button.click();
    await page.waitForURL(/#\/pages\/home\/index$/);
  });
});

test('banks: a refusal shows the overlay and its reason; -200 without address relaunches the exam choice', async () => {
  await signedIn('/pages/course_list/index', async (stack) => {
    const { page } = stack;
    await control(stack, 'switches', { path: 'home/exam_menu_v6', error_code: 3, error_reason: '题库维护中', times: 1 });
    await openRoute(page, BANKS);
    await view(page).locator('.return-overlay').waitFor();
    await waitUntil('the toast', async () => (await toasts(page)).includes('题库维护中'));

    await control(stack, 'switches', { path: 'home/exam_menu_v6', error_code: -200, times: 1 });
    await view(page).locator('.tvr-navbar-back').click();
    await openRoute(page, BANKS);
    await page.waitForURL(/#\/pages\/category\/index$/);
    assert.equal(await page.locator('section.tvr-page').count(), 1, 'a relaunch leaves one page');
  });
});

test('banks: -100 follows its address to login', async () => {
  await signedIn('/pages/course_list/index', async (stack) => {
    const { page } = stack;
    await control(stack, 'switches', { path: 'home/exam_menu_v6', error_code: -100, error_url: 'app://users/login', times: 1 });
    await openRoute(page, BANKS);
    await page.waitForURL(/#\/pages\/login\/index/);
  });
});

test('daily subjects: recount, "全部" selects and clears, save sends ids with a trailing comma', async () => {
  await signedIn(`${DAILY}?fr=chan_e2e`, async (stack) => {
    const { page } = stack;
    const rows = view(page).locator('.course-row');
    await rows.first().waitFor();
    assert.equal(await page.evaluate(() => localStorage.getItem('fr0')), 'chan_e2e', 'the query reaches the share attribution');
    const ticked = () => rows.evaluateAll((els) => els.map((el) => (el.getAttribute('aria-checked') === 'true' ? 1 : 0)));
    const total = () => view(page).locator('.bar-total').textContent();
    const allTicked = () => view(page).locator('.bar-all').getAttribute('aria-checked');
    assert.deepEqual(await texts(rows.locator('.course-count')), ['120题', '96题', '60题', '88题']);
    assert.deepEqual(await ticked(), [1, 1, 0, 0]);
    assert.equal(await total(), ' 共216题 ');
    assert.equal(await view(page).locator('.bar-notice').textContent(), '次日根据您选择的科目进行出题');

    await rows.nth(2).click();
    assert.equal(await total(), ' 共276题 ');
    await view(page).locator('.bar-all').click();
    assert.deepEqual(await ticked(), [1, 1, 1, 1]);
    assert.equal(await total(), ' 共364题 ');
    assert.equal(await allTicked(), 'true');
    await view(page).locator('.bar-all').click();
    assert.deepEqual(await ticked(), [0, 0, 0, 0]);
    assert.equal(await total(), ' 共0题 ');
    assert.equal(await allTicked(), 'false');

    await view(page).getByText('保存', { exact: true }).click();
    await waitUntil('the toast', async () => (await toasts(page)).includes('请至少选择一个科目'));
    assert.equal(calls(stack, 'questions/set_daily_exercise_course').length, 0);

    await rows.nth(0).click();
    await rows.nth(2).click();
    await view(page).getByText('保存', { exact: true }).click();
    await waitUntil('the toast', async () => (await toasts(page)).includes('设置成功，次日将根据所选科目出题'));
    assert.equal(calls(stack, 'questions/set_daily_exercise_course')[0].payload.course_ids, '3,7,');
  });
});

test('daily subjects: a refused load leaves the screen blank; a refused save shows the reason', async () => {
  await signedIn('/pages/course_list/index', async (stack) => {
    const { page } = stack;
    await control(stack, 'switches', { path: 'questions/daily_exercise_course', error_code: 1, error_reason: '暂无科目', times: 1 });
    const refusedLoad = repliesTaken(page, 'questions/daily_exercise_course', 1);
    await openRoute(page, DAILY);
    await refusedLoad();
    assert.equal(await view(page).locator('.course-row, .daily-bar').count(), 0);

    await view(page).locator('.tvr-navbar-back').click();
    await openRoute(page, DAILY);
    await view(page).locator('.course-row').first().waitFor();
    await control(stack, 'switches', { path: 'questions/set_daily_exercise_course', error_code: 2, error_reason: '保存失败，请稍后重试', times: 1 });
    await view(page).getByText('保存', { exact: true }).click();
    await waitUntil('the toast', async () => (await toasts(page)).includes('保存失败，请稍后重试'));
  });
});
