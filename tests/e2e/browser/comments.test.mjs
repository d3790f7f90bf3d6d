// The comment thread under the analysis in the built client, through the real proxy to the
// substitute backend: paging, writing with a picture, likes, the action sheet (copy, delete,
// report, reply to a reply), failures, the jump to the comments and the picture preview.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { calls, control, maskGone, readStored, texts, toasts, uploadsTo, view, waitUntil, withSignedIn } from '../stack.mjs';
import { EXPLAIN, answerShown, atPosition, chapterRoute, footerButton, slide } from './practice_screen.mjs';

// In both sample chapters position 8 (a picture in its title) has 35 comments (four pages),
// position 1 has 3 and position 2 none; chapter 1102 has its first 25 questions answered.
const thread = (page) => slide(page).locator('.comment-thread');
const commentItems = (page) => thread(page).locator('.comment-item');
const drawer = (page) => view(page).locator('.compose-drawer');
const scrollSlideToEnd = (page) => slide(page).evaluate((el) => { el.scrollTop = el.scrollHeight; });
const pagesAsked = (stack) => calls(stack, 'user_comments/more_list').map((c) => Number(c.payload.page));

// A picture file as the system chooser hands it over: a PNG drawn in the page.
async function pngFile(page, width, height, name = 'photo.png') {
  const base64 = await page.evaluate(([w, h]) => {
    const canvas = document.createElement('canvas');
    canvas.width = w;
    canvas.height = h;
    const g = canvas.getContext('2d');
    for (let i = 0; i < 40; i += 1) {
      g.fillStyle = `hsl(${i * 9}, 70%, 50%)`;
      g.fillRect((i * 53) % w, (i * 31) % h, w / 5, h / 5);
    }
    return canvas.toDataURL('image/png').split(',')[1];
  }, [width, height]);
  return { name, mimeType: 'image/png', buffer: Buffer.from(base64, 'base64') };
}

// Clicks the "+" of the open drawer and answers the system chooser with `files`.
async function choosePictures(page, files) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), drawer(page).locator('.compose-add').click()]);
  await chooser.setFiles(files);
}

async function sheetChoice(page, text) {
  await page.locator('.tvr-sheet-item', { hasText: text }).click();
}

test('an answered question loads page 1 at once; scrolling loads the next pages until the last', async () => {
  await withSignedIn({ route: chapterRoute(1102, '&answer_position=8&no_skip_next=1', EXPLAIN) }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 8);
    await waitUntil('page 1', async () => (await commentItems(page).count()) === 10);
    const [first] = calls(stack, 'user_comments/more_list');
    assert.equal(first.payload.chapter_question_id, await slide(page).locator('.question-view').getAttribute('data-question-id'));
    assert.equal(first.payload.chapter_menu_id, '1102');
    assert.equal((await thread(page).locator('.analysis-heading').textContent()).trim(), '考友评论(35)');
    assert.equal(await thread(page).locator('.comment-hint').textContent(), '下滑到底自动加载更多评论');
    for (const count of [20, 30, 35]) {
      await scrollSlideToEnd(page);
      await waitUntil(`${count} comments`, async () => (await commentItems(page).count()) === count);
    }
    await scrollSlideToEnd(page);
    await slide(page).evaluate((el) => { el.scrollTop = 0; });
    await scrollSlideToEnd(page);
    assert.deepEqual(pagesAsked(stack), [1, 2, 3, 4]);
    assert.equal(await thread(page).locator('.comment-hint').count(), 0);
    // Everything users wrote reads as text, quoted passages and pictures included.
    const first10 = await texts(commentItems(page).locator('.comment-name'));
    assert.ok(first10.includes('考友'), 'an empty nickname reads "考友"');
    assert.ok(await thread(page).locator('.comment-quote').count() > 0);
    assert.ok(await thread(page).locator('.comment-avatar__blank').count() > 0);
  });
});

test('answering the current question waits for a scroll to load page 1; a failed page can be retried', async () => {
  await withSignedIn({ route: chapterRoute(1103, '&answer_position=8&no_skip_next=1') }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 8);
    await control(stack, 'switches', { path: 'user_comments/more_list', error_code: 1, error_reason: '', times: 1 });
    await answerShown(page);
    await thread(page).locator('.comment-empty', { hasText: '加载评论中…' }).waitFor();
    assert.deepEqual(pagesAsked(stack), []);
    await scrollSlideToEnd(page);
    await waitUntil('the failure toast', async () => (await toasts(page)).includes('加载评论失败'));
    await slide(page).evaluate((el) => { el.scrollTop = 0; });
    await scrollSlideToEnd(page);
    await waitUntil('page 1 appended', async () => (await commentItems(page).count()) === 10);
    assert.deepEqual(pagesAsked(stack), [1, 1]);
  });
});

test('writing a comment with a picture: checked, sent, the picture compressed and uploaded with the form fields', async () => {
  await withSignedIn({ route: chapterRoute(1102, '&answer_position=1&no_skip_next=1', EXPLAIN) }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 1);
    await waitUntil('the three comments', async () => (await commentItems(page).count()) === 3);
    await view(page).locator('.footer-invite').click();
    await drawer(page).waitFor();
    await drawer(page).locator('.compose-submit').click();
    assert.equal(await drawer(page).locator('.compose-message').textContent(), '请输入内容');

    // Pasting past the limit is cut to 500.
    await drawer(page).locator('textarea').fill('长'.repeat(520));
    assert.equal(await drawer(page).locator('.compose-counter').textContent(), '500/500');
    await drawer(page).locator('textarea').fill('第一次评论\n第二行');
    await choosePictures(page, [await pngFile(page, 2400, 1200)]);
    await drawer(page).locator('.compose-picture img').waitFor();
    assert.equal(await drawer(page).locator('.compose-add').count(), 0, 'one picture at most');

    // A refused comment keeps the drawer and its text.
    await control(stack, 'switches', { path: 'user_comments/create_comment', error_code: 1, error_reason: '', times: 1 });
    await drawer(page).locator('.compose-submit').click();
    await drawer(page).locator('.compose-message', { hasText: '评论失败' }).waitFor();
    assert.equal(await drawer(page).locator('textarea').inputValue(), '第一次评论\n第二行');

    await drawer(page).locator('.compose-submit').click();
    await drawer(page).waitFor({ state: 'detached' });
    await waitUntil('the toast', async () => (await toasts(page)).includes('评论已发布'));
    const [created] = calls(stack, 'user_comments/create_comment').filter((c) => c.error_code === 0);
    assert.equal(created.payload.describe, '第一次评论\n第二行');
    const [upload] = await uploadsTo(stack.backend, 'user_comments/update_image');
    assert.deepEqual(Object.keys(upload.fields).sort(), ['an', 'code', 'pf', 'user_comment_id']);
    assert.deepEqual([upload.fields.code, upload.fields.pf, upload.fields.an], ['tavro', 'mac', '4.0']);
    assert.equal(upload.sid, await readStored(page, 'device_sid_0'));
    assert.equal(upload.files[0].field, 'user_comment_image');
    assert.equal(upload.files[0].type, 'image/jpeg');

    const top = commentItems(page).first();
    assert.equal(upload.fields.user_comment_id, await top.getAttribute('data-comment-id'));
    assert.equal(await top.locator('.comment-text').textContent(), '第一次评论\n第二行');
    const size = await top.locator('.comment-image').evaluate(async (img) => {
      await img.decode();
      return [img.naturalWidth, img.naturalHeight];
    });
    assert.deepEqual(size, [1600, 800]);
    assert.equal((await thread(page).locator('.analysis-heading').textContent()).trim(), '考友评论(4)');
  });
});

test('a typed comment survives Escape and the backdrop with its picture; sent and closed, it lands on its question; a refusal comes back as a toast and the draft', async () => {
  await withSignedIn({ route: chapterRoute(1102, '&answer_position=1&no_skip_next=1', EXPLAIN) }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 1);
    await waitUntil('the three comments', async () => (await commentItems(page).count()) === 3);
    const submit = drawer(page).locator('.compose-submit');
    const open = async () => {
      await view(page).locator('.footer-invite').click();
      await drawer(page).waitFor();
    };
    const close = async () => {
      await page.keyboard.press('Escape');
      await drawer(page).waitFor({ state: 'detached' });
    };
    const shown = async () => [await drawer(page).locator('textarea').inputValue(), await drawer(page).locator('.compose-picture').count()];
    const moveTo = async (position) => {
      await footerButton(page, position === 1 ? 'prev' : 'next').click();
      await atPosition(page, position);
    };

    await open();
    await drawer(page).locator('textarea').fill('还没写完的评论');
    await choosePictures(page, [await pngFile(page, 300, 200)]);
    await drawer(page).locator('.compose-picture img').waitFor();
    for (const dismiss of [() => page.keyboard.press('Escape'), () => page.mouse.click(10, 10)]) {
      await dismiss();
      await drawer(page).waitFor({ state: 'detached' });
      await open();
      assert.deepEqual(await shown(), ['还没写完的评论', 1]);
    }
    await close();
    await moveTo(2);
    await open();
    assert.deepEqual(await shown(), ['', 0], 'another question starts empty');
    await close();
    await moveTo(1);

    // Refused while closed: the reason as a toast, the text and picture back at the next opening.
    await control(stack, 'switches', { path: 'user_comments/create_comment', delay_ms: 1200, error_code: 1, error_reason: '评论太频繁', times: 1 });
    await open();
    await submit.click();
    await close();
    await waitUntil('the refusal toast', async () => (await toasts(page)).includes('评论太频繁'));
    await maskGone(page);
    await open();
    assert.deepEqual(await shown(), ['还没写完的评论', 1]);

    // Sent and closed, opened again while it is on its way: no second send. Question 2's drawer
    // is open when the reply comes: the comment goes under question 1 and that drawer stays.
    await control(stack, 'switches', { path: 'user_comments/create_comment', delay_ms: 2500, times: 1 });
    await submit.click();
    await close();
    await open();
    assert.equal(await submit.isDisabled(), true);
    await close();
    await moveTo(2);
    await open();
    await waitUntil('the published toast', async () => (await toasts(page)).includes('评论已发布'));
    assert.deepEqual(await shown(), ['', 0]);
    assert.equal(calls(stack, 'user_comments/create_comment').length, 2);
    await maskGone(page);
    await close();
    assert.equal(await commentItems(page).count(), 0);
    await moveTo(1);
    await waitUntil('the new comment on top', async () => (await commentItems(page).first().locator('.comment-text').textContent()) === '还没写完的评论');
    assert.equal(await commentItems(page).count(), 4);
    await open();
    assert.deepEqual(await shown(), ['', 0], 'a sent comment leaves no draft');
  });
});

test('likes count once; own comments delete, others’ are reported with at most four pictures; a reply to a reply', async () => {
  await withSignedIn({ route: chapterRoute(1102, '&answer_position=8&no_skip_next=1', EXPLAIN) }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 8);
    await waitUntil('page 1', async () => (await commentItems(page).count()) === 10);
    const firstLike = commentItems(page).first().locator('.comment-meta').first().locator('.comment-like');
    const likes = async () => Number(await firstLike.locator('.comment-like__count').textContent({ timeout: 1000 }).catch(() => '0'));
    const before = await likes();
    await firstLike.click();
    await firstLike.click();
    await waitUntil('the like', () => calls(stack, 'user_comments/like_comment').length === 1);
    assert.equal(await likes(), before + 1);
    assert.equal(await firstLike.getAttribute('aria-pressed'), 'true');

    // Own comment (the second of each six): delete after the confirmation.
    const own = commentItems(page).nth(1);
    const ownId = await own.getAttribute('data-comment-id');
    await own.locator(':scope > .comment-main > .comment-text').click();
    assert.deepEqual(await texts(page.locator('.tvr-sheet-item')), ['回复', '复制(仅文字)', '删除', '取消']);
    await sheetChoice(page, '删除');
    await page.locator('.tvr-modal-content', { hasText: '你确定要删除此评论吗？' }).waitFor();
    await page.locator('.tvr-modal-button', { hasText: '确定删除' }).click();
    await waitUntil('the comment gone', async () => (await thread(page).locator(`[data-comment-id="${ownId}"]`).count()) === 0);
    assert.equal((await thread(page).locator('.analysis-heading').textContent()).trim(), '考友评论(34)');

    // Someone else's: report with five pictures picked, four kept.
    const other = commentItems(page).first();
    const otherId = await other.getAttribute('data-comment-id');
    await other.locator(':scope > .comment-main > .comment-text').click();
    await sheetChoice(page, '举报');
    await drawer(page).waitFor();
    const pictures = [];
    for (let i = 1; i <= 5; i += 1) pictures.push(await pngFile(page, 40, 40, `r${i}.png`));
    await choosePictures(page, pictures);
    await waitUntil('four pictures', async () => (await drawer(page).locator('.compose-picture').count()) === 4);
    await drawer(page).locator('textarea').fill('广告内容');
    await drawer(page).locator('.compose-submit').click();
    await drawer(page).waitFor({ state: 'detached' });
    await waitUntil('the toast', async () => (await toasts(page)).includes('提交成功'));
    const [report] = calls(stack, 'user_comments/report');
    assert.deepEqual([report.payload.remark, report.payload.type, report.payload.data], ['广告内容', '0', `users_comment_id:${otherId}`]);
    assert.deepEqual((await uploadsTo(stack.backend, 'user_comments/update_report')).map((u) => u.files[0].field).sort(), ['report_image1', 'report_image2', 'report_image3', 'report_image4']);

    // A reply to a reply whose author id is "0": no reply_user_id goes along.
    const withReplies = thread(page).locator('.comment-item', { has: page.locator('.comment-more-replies') }).first();
    await withReplies.locator('.comment-more-replies').click();
    await waitUntil('more replies', async () => (await withReplies.locator('.comment-reply').count()) === 10);
    const anonymous = withReplies.locator('.comment-reply').nth(3);
    await anonymous.locator('.comment-reply-link').click();
    await drawer(page).waitFor();
    assert.match(await drawer(page).locator('.compose-lead').textContent(), /^回复 .+：第4条回复/);
    await drawer(page).locator('textarea').fill('同意');
    await drawer(page).locator('.compose-submit').click();
    await drawer(page).waitFor({ state: 'detached' });
    const [reply] = calls(stack, 'user_comment_replies/create');
    assert.equal(reply.payload.parent_user_comment_reply_id, await anonymous.getAttribute('data-reply-id'));
    assert.equal('reply_user_id' in reply.payload, false);
    await waitUntil('the reply shown', async () => (await texts(withReplies.locator('.comment-reply .comment-text'))).includes('同意'));
  });
});

test('copy puts plain text on the clipboard; the jump needs an answer; pictures open in the preview', async () => {
  await withSignedIn({ route: chapterRoute(1103, '&answer_position=8&no_skip_next=1') }, async (stack) => {
    const { page } = stack;
    await stack.context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await atPosition(page, 8);
    await view(page).locator('.footer-comments').click();
    await waitUntil('the hint', async () => (await toasts(page)).includes('请先作答后查看评论'));

    // The picture in the title opens full window; a tap closes it.
    const titleImage = slide(page).locator('.question-title img').first();
    const source = await titleImage.getAttribute('src');
    await titleImage.click();
    const preview = page.locator('[data-testid="image-preview"]');
    await preview.waitFor();
    assert.equal(await preview.locator('img').getAttribute('src'), source);
    await preview.click();
    await preview.waitFor({ state: 'detached' });

    await answerShown(page);
    await view(page).locator('.footer-comments').click();
    await waitUntil('the comments in view', () => slide(page).evaluate((el) => {
      const anchor = el.querySelector('.comment-thread')?.getBoundingClientRect();
      const box = el.getBoundingClientRect();
      return el.scrollTop > 0 && anchor && anchor.top >= box.top - 1 && anchor.top < box.bottom;
    }));
    // The jump lands near the end of the slide, which asks for the first page.
    await waitUntil('page 1', async () => (await commentItems(page).count()) >= 10);

    const withImage = commentItems(page).filter({ has: page.locator(':scope > .comment-main > .comment-image') }).first();
    await withImage.locator(':scope > .comment-main > .comment-image').click();
    await preview.waitFor();
    await preview.click();
    await preview.waitFor({ state: 'detached' });

    const text = await commentItems(page).first().locator(':scope > .comment-main > .comment-text').textContent();
    await commentItems(page).first().locator(':scope > .comment-main > .comment-text').click();
    await sheetChoice(page, '复制(仅文字)');
    await waitUntil('the toast', async () => (await toasts(page)).includes('复制成功'));
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), text.replace(/\s+/g, ' ').trim());
  });
});
