// The exam choice screen in the built client, through the real proxy to the substitute
// backend: the tree and its rail, the search, and the exam switch with its fallbacks.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { calls, control, frameDrawn, maskGone, openRoute, pageTimePassed, readStored, toasts, view, waitUntil, withSignedIn } from '../stack.mjs';
import { RAIL_SCROLL_SETTLE_MS } from '../../../web/pages/category/scroll_spy.js';

const ROUTE = '/pages/category/index';

const signedIn = (route, body) => withSignedIn({ route }, body);
const switchLines = (stack) => stack.consoleLines.filter((line) => line.includes('[switch-exam]'));

test('the tree: own exams first, groups with sub-heads, a group standing for itself, plain exams in one group', async () => {
  await signedIn(ROUTE, async (stack) => {
    const { page } = stack;
    await view(page).locator('.section-head', { hasText: '建筑工程' }).waitFor();
    assert.deepEqual(await view(page).locator('.rail-entry').allTextContents(), ['我的考试', '医药卫生', '建筑工程']);
    assert.deepEqual(await view(page).locator('.rail-entry.active').allTextContents(), ['我的考试']);
    assert.deepEqual(await view(page).locator('.exam-own').allTextContents(), ['执业药师（西药）']);

    const medicine = view(page).locator('[data-section="1"]');
    assert.deepEqual(await medicine.locator('.group-head').allTextContents(), ['执业药师', '主管药师', '护理']);
    const ownGroup = medicine.locator('.group').nth(1);
    assert.deepEqual(await ownGroup.locator('.exam').allTextContents(), ['主管药师'], 'a group without exams is its own exam');
    assert.deepEqual(await medicine.locator('.exam.selected').allTextContents(), ['执业药师（西药）'], 'own exams are marked in the tree');

    const building = view(page).locator('[data-section="2"]');
    assert.equal(await building.locator('.group').count(), 1);
    assert.equal(await building.locator('.group-head').count(), 0, 'plain exams get a group without sub-head');
    assert.equal(await building.locator('.exam').count(), 3);
  });
});

test('the rail scrolls to a section, and scrolling back up never re-highlights "我的考试"', async () => {
  await signedIn('', async (stack) => {
    const { page } = stack;
    // Enough own exams that at the top their section is the one the spy finds in reach.
    const own = Array.from({ length: 12 }, (_, i) => ({ examination_id: 9100 + i, name: `自选考试${i + 1}` }));
    await control(stack, 'switches', { path: 'categories/menu_v2', merge: { my_menus: own } });
    await openRoute(page, ROUTE);
    await page.setViewportSize({ width: 964, height: 480 });
    await view(page).locator('.section-head', { hasText: '建筑工程' }).waitFor();
    const pane = view(page).locator('.pane');
    await view(page).locator('.rail-entry', { hasText: '建筑工程' }).click();
    assert.deepEqual(await view(page).locator('.rail-entry.active').allTextContents(), ['建筑工程']);
    await waitUntil('the pane to stop on 建筑工程', () => pane.evaluate((el) => {
      const target = Math.min(el.querySelector('[data-section="2"]').offsetTop, el.scrollHeight - el.clientHeight);
      return el.scrollTop > 100 && Math.abs(el.scrollTop - target) < 1;
    }));
    // The last scroll event is handled with the next frame; the spy comes back once the rail's
    // scroll has settled after it.
    await frameDrawn(page);
    await pageTimePassed(page, RAIL_SCROLL_SETTLE_MS);

    // Small wheel steps, each scrolled and spied in a frame of its own, on the way up.
    await pane.hover();
    for (let i = 0; i < 60; i += 1) {
      const before = await pane.evaluate((el) => el.scrollTop);
      if (before === 0) break;
      await page.mouse.wheel(0, -60);
      await waitUntil('a wheel step to scroll the pane', async () => (await pane.evaluate((el) => el.scrollTop)) < before);
      await frameDrawn(page);
    }
    await waitUntil('the pane to reach the top', async () => (await pane.evaluate((el) => el.scrollTop)) === 0);
    // The scroll event of the top comes with a frame, the spy runs in that frame or the next.
    await frameDrawn(page);
    await frameDrawn(page);
    assert.deepEqual(await view(page).locator('.rail-entry.active').allTextContents(), ['医药卫生']);
  });
});

test('an exam only the second endpoint knows: same parameters twice, then home with the stored exam', async () => {
  await signedIn(`${ROUTE}?src=home`, async (stack) => {
    const { page } = stack;
    await view(page).locator('.exam', { hasText: '一级造价工程师' }).click();
    await page.waitForURL(/#\/pages\/home\/index/);
    const [first] = calls(stack, 'home/change_examination_code1_v4');
    const [second] = calls(stack, 'home/change_examination_code2_v4');
    assert.equal(first.status, 404);
    const params = ({ payload }) => ({ examination_id: payload.examination_id, is_back_data: payload.is_back_data, src: payload.src, back_url: payload.back_url });
    assert.deepEqual(params(first), { examination_id: '203', is_back_data: '0', src: 'home', back_url: undefined });
    assert.deepEqual(params(second), params(first));
    assert.equal(await readStored(page, 'current_examination_id_0'), 203);
    assert.equal(await readStored(page, 'current_examination_name_0'), '一级造价工程师');
    assert.equal(switchLines(stack).length, 2, 'each reply is logged');
  });
});

test('a success without exam fields keeps the clicked exam; a text reply is reported without a second call', async () => {
  await signedIn(ROUTE, async (stack) => {
    const { page } = stack;
    await control(stack, 'switches', { path: 'home/change_examination_code1_v4', fail: 'http500', times: 1 });
    await view(page).locator('.exam', { hasText: '护士执业资格' }).click();
    await waitUntil('the toast', async () => (await toasts(page)).includes('切换考试接口返回异常'));
    assert.equal(calls(stack, 'home/change_examination_code2_v4').length, 0);
    assert.match(page.url(), /#\/pages\/category\/index/);

    await control(stack, 'switches', { path: 'home/change_examination_code1_v4', error_code: 0, times: 1 });
    await view(page).locator('.exam', { hasText: '护士执业资格' }).click();
    await page.waitForURL(/#\/pages\/home\/index/);
    assert.equal(await readStored(page, 'current_examination_id_0'), 104);
    assert.equal(await readStored(page, 'current_examination_name_0'), '护士执业资格');
  });
});

test('a refused switch shows its reason and follows its address; a second click meanwhile is ignored', async () => {
  await signedIn(ROUTE, async (stack) => {
    const { page } = stack;
    const examBefore = await readStored(page, 'current_examination_id_0');
    await control(stack, 'switches', {
      path: 'home/change_examination_code1_v4', delay_ms: 800, error_code: 7, error_reason: '该科目暂未开放', error_url: 'app://home/exam_menu', times: 1,
    });
    await view(page).locator('.exam', { hasText: '初级护师' }).click();
    await view(page).locator('.exam', { hasText: '主管药师' }).click({ force: true });
    await page.waitForURL(/#\/pages\/exam_menu\/index/);
    assert.equal(calls(stack, 'home/change_examination_code1_v4').length, 1, 'the click during the switch sent nothing');
    assert.ok((await toasts(page)).includes('该科目暂未开放'));
    assert.equal(await readStored(page, 'current_examination_id_0'), examBefore, 'a refusal keeps the stored exam');
  });
});

test('a switch reply naming the category screen sends the user to login with that screen as the target', async () => {
  await signedIn(`${ROUTE}?back_url=/pages/category/index`, async (stack) => {
    const { page } = stack;
    await view(page).locator('.exam', { hasText: '二级建造师（建筑工程）' }).click();
    await page.waitForURL(/#\/pages\/login\/index\?url=%2Fpages%2Fcategory%2Findex$/);
    assert.equal(calls(stack, 'home/change_examination_code1_v4')[0].payload.back_url, '/pages/category/index');
    assert.equal(await readStored(page, 'current_examination_id_0'), 202);
  });
});

test('search: the empty-text toast, the empty state with the typed text, deleting it all, results, and back to the tree', async () => {
  await signedIn(ROUTE, async (stack) => {
    const { page } = stack;
    await view(page).locator('.section-head', { hasText: '建筑工程' }).waitFor();
    await view(page).getByText('搜索', { exact: true }).click();
    await waitUntil('the toast', async () => (await toasts(page)).includes('请输入您的考试科目！'));
    assert.equal(calls(stack, 'examinations/index').length, 0);
    await maskGone(page);

    const input = view(page).getByPlaceholder('搜索您的考试科目');
    await input.fill('天文学');
    await view(page).getByText('搜索', { exact: true }).click();
    await view(page).locator('.empty-line').waitFor();
    assert.equal(await view(page).locator('.empty-line').textContent(), '抱歉，未收录"天文学"相关科目');
    assert.equal(await view(page).locator('.empty-hint').textContent(), '请重新输入您的考试科目');

    // Deleting the whole text is the same as the clear icon: back to the tree.
    await input.fill('');
    await view(page).locator('.section-head', { hasText: '医药卫生' }).waitFor();
    assert.equal(await view(page).locator('.empty-line').count(), 0);

    await input.fill('药师');
    await input.press('Enter');
    await view(page).locator('.result-row').first().waitFor();
    assert.deepEqual(await view(page).locator('.result-row').allTextContents(), ['执业药师（西药）', '执业药师（中药）', '主管药师']);
    assert.equal(calls(stack, 'examinations/index').at(-1).query.name, '药师');

    const treeLoads = calls(stack, 'categories/menu_v2').length;
    await view(page).locator('.clear-icon').click();
    await view(page).locator('.section-head', { hasText: '医药卫生' }).waitFor();
    assert.equal(await input.inputValue(), '');
    assert.equal(calls(stack, 'categories/menu_v2').length, treeLoads + 1, 'leaving the search reloads the tree');

    await input.fill('护士');
    await view(page).getByText('搜索', { exact: true }).click();
    await view(page).locator('.result-row', { hasText: '护士执业资格' }).click();
    await page.waitForURL(/#\/pages\/home\/index/);
    assert.equal(calls(stack, 'home/change_examination_code1_v4')[0].query.examination_id, '104');
  });
});

test('in the need_auth form an entry without examination_id is refused with a toast', async () => {
  await signedIn(`${ROUTE}?need_auth=1`, async (stack) => {
    const { page } = stack;
    await view(page).locator('.section-head', { hasText: '建筑工程' }).waitFor();
    await control(stack, 'switches', { path: 'examinations/index', merge: { examinations: [{ id: 5, name: '无编号科目' }] } });
    const input = view(page).getByPlaceholder('搜索您的考试科目');
    await input.fill('无编号');
    await input.press('Enter');
    await view(page).locator('.result-row', { hasText: '无编号科目' }).click();
    await waitUntil('the toast', async () => (await toasts(page)).includes('科目信息缺失，请重新选择'));
    assert.equal(calls(stack, 'home/change_examination_code1_v4').length, 0);
  });
});
