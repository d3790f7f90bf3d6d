// The course, chapter and past-paper screens in the built client, through the real proxy
// to the substitute backend.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { calls, clickOpens, control, openRoute, repliesTaken, texts as lines, view, waitUntil, withSignedIn } from '../stack.mjs';

// Opens `route` over the home tab after a login, or over the login screen with the guest
// session of a device that has not logged in.
const withClient = ({ signedIn }, route, body) => withSignedIn({ route, autoConfirmMs: signedIn ? 200 : null }, body);

const title = (page) => view(page).locator('.tvr-navbar-title').textContent();

test('course list: title and whole query to the backend, progress lines, a row opens its chapters, reload on return', async () => {
  await withClient({ signedIn: true }, '/pages/course_list/index?examination_id=101&title=精选课程', async (stack) => {
    const { page } = stack;
    const rows = view(page).locator('.progress-row');
    await rows.first().waitFor();
    assert.equal(await title(page), '精选课程');
    assert.deepEqual(await lines(rows.locator('.row-progress')), [
      '45/120 完成度: 37.50% 正确率: 80.00%',
      '0/96',
      '0/0',
    ]);
    assert.deepEqual(await rows.locator('.row-tag').allTextContents(), ['上次做到']);
    const [call] = calls(stack, 'courses/list_v5');
    assert.equal(call.payload.examination_id, '101');
    assert.ok(call.payload.title, 'the title parameter goes along with the query');

    await rows.first().click();
    await page.waitForURL(/#\/pages\/chapter_menu_list\/index\?course_id=11/);
    await view(page).locator('.progress-row', { hasText: '第一章' }).waitFor();
    assert.equal(await title(page), '药学专业知识（一）');
    await view(page).locator('.tvr-navbar-back').click();
    await page.waitForURL(/#\/pages\/course_list\/index/);
    await waitUntil('the list to reload', () => calls(stack, 'courses/list_v5').length === 2);
  });
});

test('course list: "0.00" when the total is 0, and a refused reload keeps the rows', async () => {
  // The switch must be in place before the screen asks, so the route is opened after it.
  await withClient({ signedIn: true }, '', async (stack) => {
    const { page } = stack;
    await control(stack, 'switches', {
      path: 'courses/list_v5', times: 1,
      merge: { courses: [{ name: '空课程', do_num: 3, total_num: 0, all_num: 3, right_num: 1, url: '' }] },
    });
    await openRoute(page, '/pages/course_list/index?examination_id=101');
    const progress = view(page).locator('.row-progress');
    await progress.first().waitFor();
    assert.equal(await title(page), '课程', 'without a title parameter');
    assert.deepEqual(await lines(progress), ['3/0 完成度: 0.00% 正确率: 33.33%']);

    await control(stack, 'switches', { path: 'courses/list_v5', error_code: 9, error_reason: '维护中' });
    await openRoute(page, '/pages/course_paper_list/index?examination_id=101');
    await view(page).locator('.paper-course').first().waitFor();
    const refusedReload = repliesTaken(page, 'courses/list_v5', 1);
    await view(page).locator('.tvr-navbar-back').click();
    await refusedReload();
    assert.deepEqual(await lines(progress), ['3/0 完成度: 0.00% 正确率: 33.33%']);
  });
});

test('chapters: a locked chapter asks a guest to log in; a free one opens its questions', async () => {
  await withClient({ signedIn: false }, '/pages/chapter_menu_list/index?course_id=11&title_name=药一', async (stack) => {
    const { page } = stack;
    await view(page).locator('.progress-row', { hasText: '第三章' }).click();
    await page.locator('.tvr-modal-title', { hasText: '需要登录才能使用' }).waitFor();
    assert.match(await page.locator('.tvr-modal-content').textContent(), /^您的做题记录和错题本将保存在账号中/);
    await page.getByRole('button', { name: '取消' }).click();
    assert.equal(stack.consoleLines.filter((l) => l.includes('training_question')).length, 0);

    await clickOpens(stack, view(page).locator('.progress-row', { hasText: '第一章' }), '/pages/training_question/index', 'chapter_menu_id=1101');
    assert.equal(await page.locator('.tvr-modal').count(), 0);

    await openRoute(page, '/pages/chapter_menu_list/index?course_id=12');
    await view(page).locator('.progress-row', { hasText: '呼吸系统' }).click();
    await page.getByRole('button', { name: '立即登录' }).click();
    await page.waitForURL(/#\/pages\/login\/index\?url=%2Fpages%2Fhome%2Findex$/);
  });
});

test('chapters: a signed-in user opens a locked chapter; a refused load shows nothing', async () => {
  await withClient({ signedIn: true }, '/pages/chapter_menu_list/index?course_id=11', async (stack) => {
    const { page } = stack;
    // The chapter's questions load under their own loading indicator, gone once they are in.
    const questionsIn = repliesTaken(page, 'questions/list', 1);
    await clickOpens(stack, view(page).locator('.progress-row', { hasText: '第三章' }), '/pages/training_question/index', 'chapter_menu_id=1103');
    assert.equal(await page.locator('.tvr-modal').count(), 0);
    await questionsIn();

    const refusedLoad = repliesTaken(page, 'chapter_menus/index_v5', 1);
    await openRoute(page, '/pages/chapter_menu_list/index?course_id=999');
    await refusedLoad();
    assert.ok(calls(stack, 'chapter_menus/index_v5').some((c) => c.payload.course_id === '999'), 'the load asked for the course opened');
    const visible = view(page).locator('.progress-row');
    assert.equal(await visible.count(), 0);
    assert.equal(await page.locator('.tvr-toast').count(), 0);
  });
});

test('chapters: a long list keeps the reader\'s place when it is shown again', async () => {
  await withClient({ signedIn: true }, '/pages/course_list/index?examination_id=101', async (stack) => {
    const { page } = stack;
    const many = Array.from({ length: 300 }, (_, i) => ({
      id: i + 1, name: `第${i + 1}节`, do_num: 0, total_num: 10, all_num: 0, right_num: 0, is_next: 1, url: '',
    }));
    await control(stack, 'switches', { path: 'chapter_menus/index_v5', merge: { chapter_menus: many } });
    await openRoute(page, '/pages/chapter_menu_list/index?course_id=11');
    const rows = view(page).locator('.progress-row');
    await waitUntil('every row', async () => (await rows.count()) === 300);
    await rows.nth(249).scrollIntoViewIfNeeded();
    const body = view(page).locator('.tvr-page-body');
    const place = await body.evaluate((el) => el.scrollTop);
    assert.ok(place > 1000);

    // The reload replies late, so its rows arrive while the list is on screen.
    await control(stack, 'switches', { path: 'chapter_menus/index_v5', merge: { chapter_menus: many }, delay_ms: 500 });
    await openRoute(page, '/pages/course_paper_list/index?examination_id=101');
    await view(page).locator('.paper-course').first().waitFor();
    const reload = repliesTaken(page, 'chapter_menus/index_v5', 1);
    await view(page).locator('.tvr-navbar-back').click();
    await reload();
    assert.equal(await rows.count(), 300);
    assert.equal(await body.evaluate((el) => el.scrollTop), place);
  });
});

test('past-paper courses: listed with a session; without one the notice shows and nothing is requested', async () => {
  await withClient({ signedIn: true }, '/pages/course_paper_list/index?examination_id=101&title=历年真题', async (stack) => {
    const { page } = stack;
    const rows = view(page).locator('.paper-course');
    await rows.first().waitFor();
    assert.deepEqual(await rows.locator('.paper-course-name').allTextContents(), ['药学专业知识（一）历年真题', '药事管理与法规历年真题']);
    assert.equal(await rows.nth(0).locator('.paper-course-tag').textContent(), '上次做到');
    assert.equal(await rows.nth(1).locator('.paper-course-tag').count(), 0);
    assert.equal(await view(page).locator('.auth-card').count(), 0);

    await page.evaluate(() => {
      localStorage.removeItem('device_sid_0');
      location.hash = '/pages/course_paper_list/index?examination_id=201';
    });
    await view(page).locator('.auth-card').waitFor();
    assert.equal(await view(page).locator('.auth-title').textContent(), '需要授权登录');
    assert.equal(await view(page).locator('.auth-text').textContent(), '请授权微信登录以继续使用完整功能');
    assert.equal(calls(stack, 'courses/list_old_exam').length, 1);
  });
});

test('past papers: the tagged row opens first, rows open independently, modes and their links', async () => {
  await withClient({ signedIn: true }, '/pages/chapter_menu_paper_list/index?course_id=21&title_name=真题', async (stack) => {
    const { page } = stack;
    const papers = view(page).locator('.paper');
    await papers.first().waitFor();
    const open = () => view(page).locator('.paper:has(.paper-modes) .paper-name').allTextContents();
    assert.deepEqual(await open(), ['2023年真题']);
    assert.deepEqual(await view(page).locator('.paper-tag').allTextContents(), ['上次做到第12题']);
    assert.deepEqual(await lines(papers.nth(1).locator('.mode-text')), ['考试模式 完成2次 最高得分 86', '练习模式 完成度: 30% 正确率: 0%']);

    await papers.nth(2).locator('.paper-head').click();
    assert.deepEqual(await open(), ['2023年真题', '2022年真题']);
    assert.deepEqual(await lines(papers.nth(2).locator('.mode-text')), ['考试模式 完成1次 最高得分 72', '练习模式 完成度: 100% 正确率: 77.5%']);
    await papers.nth(1).locator('.paper-head').click();
    assert.deepEqual(await open(), ['2022年真题']);

    await clickOpens(stack, papers.nth(2).locator('[data-mode="exam"]'), '/pages/simulated_exam_start/index', 'paper_id=2122');
  });
});

test('past papers: without a tagged row the first opens, and no exam mode when the reply says so', async () => {
  await withClient({ signedIn: true }, '/pages/chapter_menu_paper_list/index?course_id=22', async (stack) => {
    const { page } = stack;
    await view(page).locator('.paper-modes').waitFor();
    assert.deepEqual(await view(page).locator('.paper:has(.paper-modes) .paper-name').allTextContents(), ['2024年真题']);
    assert.deepEqual(await lines(view(page).locator('.mode-text')), ['练习模式 完成度: 16.67% 正确率: 70%']);
    await view(page).locator('.paper').nth(1).locator('.paper-head').click();
    assert.equal(await view(page).locator('[data-mode="exam"]').count(), 0);
    assert.deepEqual(await lines(view(page).locator('.mode-text')), ['练习模式 完成度: 16.67% 正确率: 70%', '练习模式']);
  });
});
