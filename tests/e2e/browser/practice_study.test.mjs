// Notes, quick feedback, corrections, ratings, key points, the mnemonic and extended content
// on the practice screens, in the built client through the real proxy to the substitute backend.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { calls, control, frameDrawn, maskGone, recordToasts, repliesTaken, texts, toasts, view, waitUntil, withSignedIn } from '../stack.mjs';
import { EXPLAIN, atPosition, chapterRoute, footerButton, option, shownPosition, slide } from './practice_screen.mjs';

// Explanation review shows every question's analysis: chapter 1103, position 1 carries 23
// sample notes, a mnemonic and extended content; position 2 only links; position 3 neither.
const REVIEW = chapterRoute(1103, '', EXPLAIN);
const PICTURE = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==', 'base64');

// An open popup by its panel (a closed popup has none).
const panel = (page, name) => page.locator(`.popup-layer__panel.${name}`);
const sheetItem = (page, text) => page.locator('.tvr-sheet-item', { hasText: text });
const lastCall = (stack, path) => calls(stack, path).at(-1)?.payload;
const sawToast = (page, text) => waitUntil(`the toast "${text}"`, async () => (await toasts(page)).includes(text));
const clipboard = (page) => page.evaluate(() => navigator.clipboard.readText());

async function pickPicture(page, plus) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), plus.click()]);
  await chooser.setFiles({ name: 'p.png', mimeType: 'image/png', buffer: PICTURE });
}

async function grantClipboard(stack) {
  await stack.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: stack.url });
}

test('the note list pages by scrolling, and a note is written, copied, edited and deleted', async () => {
  await withSignedIn({ route: REVIEW }, async (stack) => {
    const { page } = stack;
    await grantClipboard(stack);
    await atPosition(page, 1);
    const list = panel(page, 'note-list');
    await footerButton(page, 'notes').click();
    await waitUntil('the first page', async () => (await list.locator('.note-list__item').count()) === 10);
    assert.equal(await list.locator('.note-list__end').textContent(), '上拉加载更多');
    // Line breaks of a note are kept.
    assert.match(await list.locator('.note-list__text').first().innerText(), /第1条笔记：\n先排除/);

    // Small scroll steps, each handled in a frame, reach the end: every page asked once, in order.
    await waitUntil('the scrolled list to say it has no more', async () => {
      await list.locator('.note-list__scroll').evaluate((box) => { box.scrollTop += 120; });
      await frameDrawn(page);
      return (await list.locator('.note-list__end').textContent()) === '没有更多笔记了';
    }, 20000);
    await waitUntil('the last page', async () => (await list.locator('.note-list__item').count()) === 23);
    assert.deepEqual(calls(stack, 'user_notes/list').map((c) => c.payload.page), ['1', '2', '3']);

    // A new note published as a comment too: first in the list and in the thread's count.
    const before = Number(await view(page).locator('.footer-bubble').getAttribute('data-count'));
    await list.getByText('好记性不如烂笔头，写个笔记增强记忆').click();
    const editor = panel(page, 'note-drawer');
    await editor.locator('textarea').fill('   ');
    await editor.getByText('确定').click();
    assert.equal(await editor.locator('.drawer__notice').textContent(), '请输入笔记内容');
    assert.equal(calls(stack, 'user_notes/create_note_v2').length, 0);
    await editor.locator('textarea').fill('<b>重点</b>：前药\n要水解');
    await editor.locator('input[role="switch"]').check();
    await pickPicture(page, editor.locator('.drawer__image-add'));
    await editor.getByText('确定').click();
    await waitUntil('the new note on top', async () => (await list.locator('.note-list__text').first().textContent()) === '<b>重点</b>：前药\n要水解');
    const created = lastCall(stack, 'user_notes/create_note_v2');
    assert.deepEqual([created.synchronous_comment, created.refer_type], ['1', undefined]);
    await waitUntil('the picture uploaded', () => calls(stack, 'user_notes/update_image').length === 1);
    const upload = calls(stack, 'user_notes/update_image')[0];
    assert.deepEqual([upload.files[0].field, upload.payload.user_note_id !== '', upload.payload.user_comment_id !== undefined], ['user_note_image', true, true]);
    await waitUntil('the comment count', async () => Number(await view(page).locator('.footer-bubble').getAttribute('data-count')) === before + 1);

    // Copy: the text without tags, line breaks kept.
    await list.locator('.note-list__item').first().click();
    await panel(page, 'note-sheet').getByText('复制(仅文字)').click();
    await waitUntil('the copy', async () => (await list.locator('.drawer__notice').textContent()) === '复制成功');
    assert.equal(await clipboard(page), '重点：前药\n要水解');

    // Edit keeping the old picture: no upload; then removing it: del_image 1.
    await list.locator('.note-list__item').first().click();
    await panel(page, 'note-sheet').getByText('编辑').click();
    assert.equal(await editor.locator('textarea').inputValue(), '<b>重点</b>：前药\n要水解');
    await editor.locator('textarea').fill('改过的笔记');
    await editor.getByText('更新').click();
    await waitUntil('the edited note', async () => (await list.locator('.note-list__text').first().textContent()) === '改过的笔记');
    assert.equal(lastCall(stack, 'user_notes/update_note').del_image, undefined);
    await list.locator('.note-list__item').first().click();
    await panel(page, 'note-sheet').getByText('编辑').click();
    await editor.locator('.drawer__image-remove').click();
    await editor.getByText('更新').click();
    await waitUntil('the picture gone', async () => (await list.locator('.note-list__item').first().locator('img').count()) === 0);
    assert.equal(lastCall(stack, 'user_notes/update_note').del_image, '1');
    assert.equal(calls(stack, 'user_notes/update_image').length, 1);

    // Delete asks first; a failed delete keeps the note.
    await control(stack, 'switches', { path: 'user_notes/delete_note', error_code: 1, error_reason: '稍后再删', times: 1 });
    for (const expected of ['稍后再删', '删除成功']) {
      await list.locator('.note-list__item').first().click();
      const sheet = panel(page, 'note-sheet');
      await sheet.getByText('删除', { exact: true }).click();
      assert.equal(await sheet.locator('.note-sheet__question').textContent(), '你确定要删除此笔记吗？');
      await sheet.getByText('确定删除').click();
      await waitUntil(expected, async () => (await list.locator('.drawer__notice').textContent()) === expected);
    }
    assert.equal(await list.locator('.note-list__text').first().textContent(), '第1条笔记：\n先排除明显错误的选项，\n再比较剩下的两项。');
  });
});

test('quoting and copying the explanation; deleting the only note clears the mark', async () => {
  await withSignedIn({ route: REVIEW }, async (stack) => {
    const { page } = stack;
    await grantClipboard(stack);
    await atPosition(page, 1);
    const explain = slide(page).locator('.analysis-explain');
    await explain.click();
    await sheetItem(page, '复制(仅文字)').click();
    await sawToast(page, '复制成功');
    assert.equal(await clipboard(page), '依那普利在体内水解为依那普利拉后才起效，属于前药。');

    // The quote kept (and the note published as a comment too): refer_type 1. Detached: none.
    const editor = panel(page, 'note-drawer');
    for (const detach of [false, true]) {
      await explain.click();
      await sheetItem(page, '引用').click();
      assert.equal(await editor.locator('.note-drawer__quote-text').textContent(), '引用：依那普利在体内水解为依那普利拉后才起效，属于前药。');
      if (detach) await editor.getByLabel('取消引用').click();
      else await editor.locator('input[role="switch"]').check();
      await editor.locator('textarea').fill(detach ? '不引用' : '引用了');
      await editor.getByText('确定').click();
      await waitUntil('the note saved', () => calls(stack, 'user_notes/create_note_v2').length === (detach ? 2 : 1));
      await editor.waitFor({ state: 'detached' });
      assert.equal(lastCall(stack, 'user_notes/create_note_v2').refer_type, detach ? undefined : '1');
    }
    // The published note heads the thread; its passage, the explanation's HTML, reads as words.
    const published = slide(page).locator('.comment-item').first();
    await waitUntil('the published note in the thread', async () => (await published.locator('.comment-text').textContent()) === '引用了');
    assert.equal(await published.locator('.comment-quote').textContent(), '依那普利在体内水解为依那普利拉后才起效，属于前药。');
    assert.match(await footerButton(page, 'notes').getAttribute('class'), /noted/);

    // Question 3 has no notes: one written and deleted leaves "暂无笔记" and no mark.
    await footerButton(page, 'next').click();
    await footerButton(page, 'next').click();
    await atPosition(page, 3);
    await footerButton(page, 'notes').click();
    const list = panel(page, 'note-list');
    await list.getByText('暂无笔记').waitFor();
    await list.getByText('好记性不如烂笔头，写个笔记增强记忆').click();
    await panel(page, 'note-drawer').locator('textarea').fill('唯一一条');
    await panel(page, 'note-drawer').getByText('确定').click();
    await list.locator('.note-list__item').waitFor();
    assert.match(await footerButton(page, 'notes').getAttribute('class'), /noted/);
    await list.locator('.note-list__item').click();
    await panel(page, 'note-sheet').getByText('删除', { exact: true }).click();
    await panel(page, 'note-sheet').getByText('确定删除').click();
    await list.getByText('暂无笔记').waitFor();
    assert.doesNotMatch(await footerButton(page, 'notes').getAttribute('class'), /noted/);
  });
});

const questionId = (page) => slide(page).locator('.question-view').getAttribute('data-question-id');
const noteItems = (page) => panel(page, 'note-list').locator('.note-list__item');

// One step to the next or the previous question.
async function moveTo(page, position) {
  await footerButton(page, (await shownPosition(page)) < position ? 'next' : 'prev').click();
  await atPosition(page, position);
}

test('the note list opened for another question: the old notes go at once, and the new page 1 loads while the old one is still coming', async () => {
  await withSignedIn({ route: REVIEW }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 1);
    const first = await questionId(page);
    const list = panel(page, 'note-list');
    const listedFor = () => calls(stack, 'user_notes/list').map((c) => c.payload.chapter_question_id);

    // Question 1's page 1 is slow; the list is closed and opened on question 2 meanwhile.
    await control(stack, 'switches', { path: 'user_notes/list', delay_ms: 1500, times: 1 });
    await footerButton(page, 'notes').click();
    await list.getByText('加载中...').waitFor();
    await page.keyboard.press('Escape');
    await list.waitFor({ state: 'detached' });
    await moveTo(page, 2);
    const second = await questionId(page);
    await footerButton(page, 'notes').click();
    await waitUntil('page 1 of question 2 asked for', () => listedFor().includes(second));
    await list.getByText('暂无笔记').waitFor();
    await page.keyboard.press('Escape');

    // Back on question 1 its notes load; on question 2 again, while its page is slow, none of them show.
    await moveTo(page, 1);
    await footerButton(page, 'notes').click();
    await waitUntil('the notes of question 1', async () => (await noteItems(page).count()) === 10);
    await page.keyboard.press('Escape');
    await moveTo(page, 2);
    await control(stack, 'switches', { path: 'user_notes/list', delay_ms: 1500, times: 1 });
    await footerButton(page, 'notes').click();
    assert.equal(await noteItems(page).count(), 0, 'no note of question 1 under question 2');
    await list.locator('.note-list__empty', { hasText: '加载中...' }).waitFor();
    await list.getByText('暂无笔记').waitFor({ timeout: 10000 });
    assert.deepEqual(listedFor(), [first, second, first, second]);
  });
});

test('a note typed and closed by Escape or the backdrop comes back with its picture; another question starts empty; a saved note clears it', async () => {
  await withSignedIn({ route: chapterRoute(1103, '&answer_position=2&no_skip_next=1', EXPLAIN) }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 2);
    const list = panel(page, 'note-list');
    const editor = panel(page, 'note-drawer');
    const openEditor = async () => {
      if (!(await list.count())) await footerButton(page, 'notes').click();
      await list.getByText('好记性不如烂笔头，写个笔记增强记忆').click();
      await editor.waitFor();
    };
    const shown = async () => [await editor.locator('textarea').inputValue(), await editor.locator('.drawer__image img').count()];

    await openEditor();
    await editor.locator('textarea').fill('先记下\n第二行');
    await pickPicture(page, editor.locator('.drawer__image-add'));
    await editor.locator('.drawer__image img').waitFor();
    for (const dismiss of [() => page.keyboard.press('Escape'), () => page.mouse.click(10, 10)]) {
      await dismiss();
      await editor.waitFor({ state: 'detached' });
      await openEditor();
      assert.deepEqual(await shown(), ['先记下\n第二行', 1]);
    }
    // Closing the list as well, and going to another question: its editor starts empty.
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    await list.waitFor({ state: 'detached' });
    await moveTo(page, 3);
    await openEditor();
    assert.deepEqual(await shown(), ['', 0]);
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    await list.waitFor({ state: 'detached' });

    await moveTo(page, 2);
    await openEditor();
    assert.deepEqual(await shown(), ['先记下\n第二行', 1]);
    await editor.getByText('确定').click();
    await editor.waitFor({ state: 'detached' });
    await noteItems(page).first().waitFor();
    assert.equal(lastCall(stack, 'user_notes/create_note_v2').describe, '先记下\n第二行');
    await openEditor();
    assert.deepEqual(await shown(), ['', 0]);
  });
});

test('feedback sent and closed lands on its question: the drawer moved on stays, a refusal comes back as a toast and the draft, no second send meanwhile', async () => {
  await withSignedIn({ route: REVIEW }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 1);
    const unhelp = () => slide(page).locator('.analysis-card:has(.analysis-explain)').getByRole('button', { name: '没看懂', exact: true });
    const feedback = panel(page, 'correction-drawer');
    const submit = feedback.locator('.drawer__submit');
    const open = async () => {
      await unhelp().click();
      await feedback.locator('.correction-drawer__chip').first().waitFor();
    };
    const sent = () => calls(stack, 'chapter_questions/correction');

    // Refused while closed: the reason as a toast, the form back at the next opening.
    await open();
    await feedback.getByText('解析有误').click();
    await feedback.locator('textarea').fill('第三步的推导有误');
    await control(stack, 'switches', { path: 'chapter_questions/correction', delay_ms: 1200, error_code: 1, error_reason: '反馈太频繁', times: 1 });
    await submit.click();
    await page.keyboard.press('Escape');
    await feedback.waitFor({ state: 'detached' });
    await sawToast(page, '反馈太频繁');
    await open();
    assert.equal(await feedback.locator('textarea').inputValue(), '第三步的推导有误');
    assert.equal(await feedback.locator('.correction-drawer__chip.chosen').textContent(), '解析有误');
    assert.equal(await submit.isDisabled(), false);

    // Sent again, closed, and opened again at once: still sending, so no second send.
    await control(stack, 'switches', { path: 'chapter_questions/correction', delay_ms: 2500, times: 1 });
    await submit.click();
    await page.keyboard.press('Escape');
    await feedback.waitFor({ state: 'detached' });
    await open();
    assert.equal(await feedback.locator('textarea').inputValue(), '第三步的推导有误');
    assert.equal(await submit.textContent(), '提交中…');
    assert.equal(await submit.isDisabled(), true);
    await page.keyboard.press('Escape');

    // On question 2 the drawer is open when question 1's reply comes: it stays, empty, and the
    // mark goes to question 1.
    await moveTo(page, 2);
    await open();
    await sawToast(page, '已提交');
    assert.equal(await feedback.count(), 1, 'the drawer of question 2 stays open');
    assert.equal(await feedback.locator('textarea').inputValue(), '');
    assert.equal(sent().length, 2);
    // The toast's mask takes the keys until it goes.
    await maskGone(page);
    await page.keyboard.press('Escape');
    await feedback.waitFor({ state: 'detached' });
    await page.evaluate(() => { window.__toasts.length = 0; });
    await moveTo(page, 1);
    await unhelp().click();
    await sawToast(page, '已提交反馈');
    assert.equal(await feedback.count(), 0);
  });
});

test('key points opened on another question keep that question\'s points when the earlier reply comes late; a double click collects once', async () => {
  await withSignedIn({ route: REVIEW }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 1);
    const points = panel(page, 'keypoint-popup');
    const firstPoint = () => points.locator('.keypoint-popup__item').first();

    await control(stack, 'switches', { path: 'chapter_points/detail_list', delay_ms: 1500, times: 1 });
    const bothLists = repliesTaken(page, 'chapter_points/detail_list', 2);
    await view(page).locator('.header-point').click();
    await points.getByText('加载中…').waitFor();
    await page.keyboard.press('Escape');
    await points.waitFor({ state: 'detached' });
    await moveTo(page, 2);
    await view(page).locator('.header-point').click();
    await firstPoint().waitFor();
    const shown = await firstPoint().getAttribute('data-point-id');
    await bothLists();
    assert.equal(await firstPoint().getAttribute('data-point-id'), shown);
    assert.equal(await points.locator('.keypoint-popup__item').count(), 2);

    // Both clicks of a double click reach the button while the first collect is on its way.
    await control(stack, 'switches', { path: 'collect_chapter_points/collect', delay_ms: 600, times: 2 });
    await firstPoint().locator('[data-action="collect"]').dblclick();
    await points.getByText('收藏成功').waitFor();
    assert.equal(calls(stack, 'collect_chapter_points/collect').length, 1);
    assert.equal((await firstPoint().locator('[data-action="collect"]').textContent()).trim(), '已收藏');
  });
});

test('quick feedback, corrections with pictures and messages, ratings sent as raring', async () => {
  await withSignedIn({ route: chapterRoute(1103) }, async (stack) => {
    const { page } = stack;
    await control(stack, 'switches', { path: 'questions/list', merge: { show_score: 1 } });
    await page.reload();
    await recordToasts(page);
    await atPosition(page, 1);
    const point = view(page).locator('.header-point');
    assert.equal(await point.locator('.header-point-text').textContent(), '点击查看背题考点详细内容');
    assert.equal(await point.locator('.keypoint-star').textContent(), '4');
    await option(page, 'C').click();
    await waitUntil('the summary in the key point line', async () => (await point.locator('.header-point-text').textContent()) === '前药的概念与常见前药');

    // "看懂了" twice: one report.
    const chip = (card, text) => slide(page).locator(card).getByRole('button', { name: text, exact: true });
    await chip('.analysis-card:has(.analysis-explain)', '看懂了').click();
    await sawToast(page, '感谢您的认可');
    await chip('.analysis-card:has(.analysis-explain)', '看懂了').click();
    await sawToast(page, '已标记看懂了');
    assert.equal(calls(stack, 'chapter_questions/useful_reporting').length, 1);

    // "没看懂": categories required; a failure keeps the drawer; then sent and marked.
    await chip('.analysis-card:has(.analysis-explain)', '没看懂').click();
    const feedback = panel(page, 'correction-drawer');
    await feedback.locator('.correction-drawer__chip').first().waitFor();
    assert.deepEqual(await texts(feedback.locator('.correction-drawer__chip')), ['解析不清楚', '解析有误']);
    await feedback.locator('textarea').fill('第二步没看懂');
    await feedback.getByText('确定').click();
    assert.equal(await feedback.locator('.drawer__notice').textContent(), '请选择问题类型');
    await feedback.getByText('解析不清楚').click();
    assert.equal(await feedback.locator('textarea').getAttribute('placeholder'), '请说明哪一步没有看懂');
    await control(stack, 'switches', { path: 'chapter_questions/correction', error_code: 1, error_reason: '反馈太频繁', times: 1 });
    await feedback.getByText('确定').click();
    await waitUntil('the refusal', async () => (await feedback.locator('.drawer__notice').textContent()) === '反馈太频繁');
    // Cut twice: the proxy tries a cut connection once more before it gives up.
    await control(stack, 'switches', { path: 'chapter_questions/correction', fail: 'drop', times: 2 });
    await feedback.getByText('确定').click();
    await waitUntil('the transport failure', async () => (await feedback.locator('.drawer__notice').textContent()) === '提交失败，请稍后再试');
    await feedback.getByText('确定').click();
    await sawToast(page, '已提交');
    assert.deepEqual([lastCall(stack, 'chapter_questions/correction').type, lastCall(stack, 'chapter_questions/correction').remark], ['21', '第二步没看懂']);
    await chip('.analysis-card:has(.analysis-explain)', '没看懂').click();
    await sawToast(page, '已提交反馈');

    // "纠错" with two pictures: uploaded against the reply's id; the messages in the alert.
    await slide(page).locator('.analysis-answer-line').getByText('纠错').click();
    const report = panel(page, 'correction-drawer');
    await report.getByText('答案有误').click();
    await report.locator('textarea').fill('答案应为B');
    await pickPicture(page, report.locator('.drawer__image-add'));
    await pickPicture(page, report.locator('.drawer__image-add'));
    await report.getByText('确定').click();
    const alert = page.locator('.popup-layer__panel', { hasText: '知道了' });
    await alert.waitFor();
    assert.match(await alert.innerText(), /感谢您的纠错！\n核实后我们会及时更正。/);
    const pictures = calls(stack, 'chapter_questions/update_correction');
    assert.deepEqual(pictures.map((c) => c.files[0].field).sort(), ['correction_image1', 'correction_image2']);
    assert.ok(pictures.every((c) => c.payload.correction_question_id && c.payload.sid), 'pictures carry the record id and the common fields');
    await alert.getByText('知道了').click();

    // Rating: a star is needed, text below five stars; the wire key is `raring`.
    await chip('.analysis-card:has(.analysis-explain)', '评分').click();
    const rating = panel(page, 'rating-drawer');
    await rating.getByText('确定').click();
    assert.equal(await rating.locator('.drawer__notice').textContent(), '请选择评分');
    await rating.getByLabel('4分').click();
    await rating.getByText('确定').click();
    assert.equal(await rating.locator('.drawer__notice').textContent(), '请输入内容');
    await rating.getByLabel('5分').click();
    assert.equal(await rating.locator('.rating-drawer__star.lit').count(), 5);
    await rating.getByText('确定').click();
    await rating.waitFor({ state: 'detached' });
    const rated = lastCall(stack, 'question_scoring_records/score');
    assert.deepEqual([rated.raring, rated.rating], ['5', undefined]);
    assert.match(await chip('.analysis-card:has(.analysis-explain)', '评分').getAttribute('class'), /selected/);
  });
});

test('key points, the mnemonic, the other options and the extended content', async () => {
  await withSignedIn({ route: REVIEW }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 1);
    await view(page).locator('.header-point').click();
    const points = panel(page, 'keypoint-popup');
    await points.locator('.keypoint-popup__item').first().waitFor();
    const items = points.locator('.keypoint-popup__item');
    assert.equal(await items.nth(0).getByText('收藏', { exact: true }).count(), 1);
    assert.equal(await items.nth(1).getByText('收藏', { exact: true }).count(), 0, 'a point without an e-book entry cannot be collected');
    assert.match(await items.nth(0).innerText(), /考纲要求：4熟练掌握/);
    await items.nth(0).getByText('收藏', { exact: true }).click();
    await points.getByText('收藏成功').waitFor();

    // "没帮助" on a point: the correction drawer of key points sends type 30 with the point's id.
    await items.nth(0).getByText('没帮助').click();
    const feedback = panel(page, 'correction-drawer');
    await feedback.locator('textarea').fill('考点太笼统');
    await feedback.getByText('确定').click();
    await feedback.waitFor({ state: 'detached' });
    const sent = lastCall(stack, 'chapter_questions/correction');
    assert.equal(sent.type, '30');
    assert.ok(sent.chapter_point_id);
    await items.nth(0).getByText('没帮助').click();
    await points.getByText('已提交反馈').waitFor();
    await points.getByLabel('关闭').click();

    // Mnemonic with an id: helpful report carries it. The other options fold open; their sheet only copies.
    const mnemonic = slide(page).locator('.study-mnemonic');
    assert.equal(await mnemonic.locator('.study-mnemonic__title').textContent(), '口诀一则');
    await mnemonic.getByText('有帮助').click();
    await sawToast(page, '感谢您的认可');
    assert.ok(lastCall(stack, 'chapter_questions/useful_reporting').recite_book_point_id);
    await slide(page).getByText('其他选项为什么错').click();
    await slide(page).locator('.study-other__content').click();
    assert.deepEqual(await texts(page.locator('.tvr-sheet-item')), ['复制(仅文字)', '取消']);
    await sheetItem(page, '取消').click();
    await slide(page).getByText('拓展：前药的分类').click();
    const expand = panel(page, 'expand-popup');
    assert.match(await expand.innerText(), /载体前药/);
    await expand.getByLabel('关闭').click();

    // Position 2: a mnemonic without an id; extended content with a link goes to the link.
    await footerButton(page, 'next').click();
    await atPosition(page, 2);
    for (const text of ['有帮助', '没帮助']) {
      await slide(page).locator('.study-mnemonic').getByText(text).click();
      await sawToast(page, '缺少记忆口诀信息');
      await page.evaluate(() => { window.__toasts.length = 0; });
    }
    const reports = calls(stack, 'chapter_questions/useful_reporting').length;
    await slide(page).getByText('拓展', { exact: true }).click();
    await waitUntil('the link opened in the web page screen', () => decodeURIComponent(page.url()).includes('/touch/e_book?question='));
    assert.equal(calls(stack, 'chapter_questions/useful_reporting').length, reports);
  });
});
