// The record book and the notes screen in the built client, through the real proxy to the
// substitute backend: kinds and titles, tabs, collection rows, notes pages, search, reloads.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { calls, control, frameDrawn, repliesTaken, requestsSent, texts, toasts, view, waitUntil, withSignedIn } from '../stack.mjs';

const RECORDS = '/pages/error_question/index';
const NOTES = '/pages/notes/index';
const title = (page) => view(page).locator('.tvr-navbar-title');
const cards = (page) => view(page).locator('.record-card');
const labels = (page) => cards(page).locator(':scope > span:first-child');
const scrollToEnd = (page) => view(page).locator('.tvr-page-body').evaluate((el) => { el.scrollTop = el.scrollHeight; });

test('wrong questions (no type): title, today, yesterday and courses with redone counts; a row opens its set', async () => {
  await withSignedIn({ route: RECORDS }, async (stack) => {
    const { page } = stack;
    await waitUntil('the rows', async () => (await cards(page).count()) === 4);
    assert.equal(await title(page).textContent(), '错题');
    assert.deepEqual(await texts(labels(page)), ['今日 (3/20)', '昨日 (5/8)', '药学专业知识（一） (12/40)', '药学专业知识（二） (7/32)']);
    assert.equal(await view(page).locator('.record-tabs').count(), 0);
    await cards(page).nth(2).click();
    await waitUntil('the chapter set', () => decodeURIComponent(page.url()).includes('/pages/training_question/index?method=chapter_questions&course_id=11&chapter_menu_id=1102'));
    // Back again: everything asked for afresh.
    await view(page).locator('.tvr-navbar-back').click();
    await waitUntil('the reload', () => calls(stack, 'user_questions/menu_v3').length === 2);
    assert.equal(calls(stack, 'user_questions/tab_list_v2').length, 2);
  });
});

test('favourites without a title read "收藏" and have no today row', async () => {
  await withSignedIn({ route: `${RECORDS}?type=1` }, async (stack) => {
    const { page } = stack;
    await waitUntil('the rows', async () => (await cards(page).count()) === 3);
    assert.equal(await title(page).textContent(), '收藏');
    assert.deepEqual((await texts(labels(page)))[0], '昨日 (2/9)');
  });
});

test('notes by category: tabs, totals only, the active tab’s course type, a failed tab list shows nothing', async () => {
  await withSignedIn({ route: `${RECORDS}?type=3&title=${encodeURIComponent('我的笔记')}` }, async (stack) => {
    const { page } = stack;
    const tabs = view(page).locator('.record-tab');
    await waitUntil('the rows', async () => (await cards(page).count()) === 3);
    assert.equal(await title(page).textContent(), '我的笔记');
    assert.deepEqual(await texts(tabs), ['全部', '药学专业知识（一）', '药学专业知识（二）']);
    assert.equal(await tabs.first().getAttribute('aria-selected'), 'true');
    assert.deepEqual(await texts(labels(page)), ['今日 (2)', '药学专业知识（一） (11)', '药学专业知识（二） (5)']);
    assert.equal((await view(page).locator('.record-heading').textContent()).trim(), '全部我的笔记');
    const [first] = calls(stack, 'user_questions/menu_v3');
    assert.equal('course_type' in first.payload, false, 'the "全部" tab has no course type');

    await tabs.nth(2).click();
    await waitUntil('the course rows', async () => (await cards(page).count()) === 2);
    assert.equal(calls(stack, 'user_questions/menu_v3')[1].payload.course_type, '12');
    assert.equal(await tabs.nth(2).getAttribute('aria-selected'), 'true');

    // A failed tab list: neither tabs nor a new menu request.
    await control(stack, 'switches', { path: 'user_questions/tab_list_v2', fail: 'http500', times: 1 });
    await page.evaluate(() => { location.hash = '/pages/notes/index'; });
    await view(page).locator('.notes-end').waitFor();
    await view(page).locator('.tvr-navbar-back').click();
    await waitUntil('the failed tab list', () => calls(stack, 'user_questions/tab_list_v2').some((c) => c.status === 500));
    await waitUntil('the tabs gone', async () => (await tabs.count()) === 0);
    assert.equal(calls(stack, 'user_questions/menu_v3').length, 2);
  });
});

test('a tab tapped while another tab\'s rows are coming: the late rows never replace the tapped tab\'s', async () => {
  await withSignedIn({ route: `${RECORDS}?type=3` }, async (stack) => {
    const { page } = stack;
    const tabs = view(page).locator('.record-tab');
    await waitUntil('the rows', async () => (await cards(page).count()) === 3);
    await control(stack, 'switches', { path: 'user_questions/menu_v3', delay_ms: 1500, times: 1 });
    const bothMenus = repliesTaken(page, 'user_questions/menu_v3', 2);
    await tabs.nth(1).click();
    await tabs.nth(2).click();
    await waitUntil('the rows of the second course', async () => (await texts(labels(page))).includes('药学专业知识（二） (5)'));
    await bothMenus();
    assert.deepEqual(await texts(labels(page)), ['今日 (2)', '药学专业知识（二） (5)']);
    assert.equal(await tabs.nth(2).getAttribute('aria-selected'), 'true');
  });
});

test('notes: pages by scrolling until the last, search by keyword, no result, a fresh page 1 after coming back', async () => {
  await withSignedIn({ route: `${NOTES}?title_name=${encodeURIComponent('全部笔记')}&tag=7` }, async (stack) => {
    const { page } = stack;
    const notes = view(page).locator('.note-card');
    await waitUntil('page 1', async () => (await notes.count()) === 10);
    const pagesSent = requestsSent(page, 'user_notes/search_list');
    assert.equal(await title(page).textContent(), '全部笔记');
    assert.equal(await view(page).locator('.notes-end').textContent(), '哎呀，已经到底了~');
    for (const count of [20, 25]) {
      await scrollToEnd(page);
      await waitUntil(`${count} notes`, async () => (await notes.count()) === count);
      await view(page).locator('.tvr-page-body').evaluate((el) => { el.scrollTop = 0; });
    }
    // At the end of the last page the scroll asks for nothing more.
    await scrollToEnd(page);
    await frameDrawn(page);
    assert.equal(pagesSent(), 2, 'pages 2 and 3');
    const asked = () => calls(stack, 'user_notes/search_list').map((c) => [c.payload.page, c.payload.tag, c.payload.note_content]);
    assert.deepEqual(asked(), [['1', '7', undefined], ['2', '7', undefined], ['3', '7', undefined]]);

    await view(page).locator('.notes-search__field').fill('首过效应');
    await view(page).locator('.notes-search__button').click();
    await waitUntil('the found notes', async () => (await notes.count()) === 5);
    assert.deepEqual(asked().at(-1), ['1', undefined, '首过效应']);
    assert.ok((await texts(notes.locator('.note-text'))).every((text) => text.includes('首过效应')));

    await view(page).locator('.notes-search__field').fill('没有这个词');
    await view(page).locator('.notes-search__field').press('Enter');
    await waitUntil('no result', async () => (await notes.count()) === 0);
    await waitUntil('the toast', async () => (await toasts(page)).includes('搜索无结果可重新输入关键词搜索'));

    await waitUntil('the toast gone', async () => (await page.locator('.tvr-toast').count()) === 0);
    await view(page).locator('.notes-search__field').fill('');
    await view(page).locator('.notes-search__button').click();
    await waitUntil('page 1 again', async () => (await notes.count()) === 10);
    await notes.first().locator('.note-link').click();
    await waitUntil('the note’s question', () => decodeURIComponent(page.url()).includes('answer_position=1&no_skip_next=1'));
    // The list shows 10 notes already, so the count means something only once the reload is in.
    const reload = repliesTaken(page, 'user_notes/search_list', 1);
    const sentBefore = pagesSent();
    await view(page).locator('.tvr-navbar-back').click();
    await reload();
    assert.equal(pagesSent(), sentBefore + 1, 'one reload');
    assert.deepEqual(asked().at(-1), ['1', '7', undefined]);
    assert.equal(await notes.count(), 10, 'page 1 alone');
    assert.equal(new Set(await texts(notes.locator('.note-text'))).size, 10);
  });
});
