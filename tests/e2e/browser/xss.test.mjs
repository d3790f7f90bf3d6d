// Hostile markup from the backend in every place the practice screens and the notes screen
// show it: question HTML (sanitised rich text), comments, replies, nicknames, quoted
// passages, picture addresses and notes (plain text). Nothing runs, nothing reaches the
// shell's bridge, the screen stays usable and the text stays readable.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { control, openRoute, readStored, texts, view, waitUntil, withSignedIn } from '../stack.mjs';
import { EXPLAIN, atPosition, chapterQuery, footerButton, slide } from './practice_screen.mjs';
import { MARKUP_PAYLOADS, URL_PAYLOADS } from './fixtures/xss_payloads.mjs';
import { plainText } from '../../../web/engine/plain_text.js';

const WINDOW = `${chapterQuery(1102)}&answer_position=1&no_skip_next=1`;
const pick = (shift, k) => MARKUP_PAYLOADS.filter((_, i) => (i + shift) % 10 === k).join('');
const urlAt = (i) => URL_PAYLOADS[i % URL_PAYLOADS.length];

// The first window of the chapter as the backend sends it, with payloads in every HTML field.
async function hostileWindow(stack, sid) {
  const body = new URLSearchParams({ sid, ...Object.fromEntries(new URLSearchParams(WINDOW)) });
  const reply = await (await fetch(`${stack.backend.url}/api/questions/list`, { method: 'POST', body })).json();
  assert.equal(reply.chapter_questions.length, 10);
  return reply.chapter_questions.map((q, k) => ({
    ...q,
    title: `<p>题干可读${k}</p>${pick(0, k)}${k < URL_PAYLOADS.length ? `<img src='${urlAt(k)}'>` : ''}`,
    pure_explain: `<p>解析可读${k}</p>${pick(3, k)}`,
    hit_detail: `押中可读${k}${pick(8, k)}`,
    selected_items: (q.selected_items || []).map((item, j) => ({ ...item, content: j === 0 ? `选项可读${k}${pick(6, k)}` : item.content })),
  }));
}

const hostileComments = () => MARKUP_PAYLOADS.map((payload, i) => ({
  comment_id: `x${i}`,
  user_nickname: payload,
  user_avatar: urlAt(i),
  describe: payload,
  refer_data: { content: payload },
  image_url: urlAt(i + 1),
  city_name: payload,
  like_num: 1,
  reply_num: 1,
  list: [{ user_comment_reply_id: `r${i}`, user_nickname: payload, reply_user_nickname: payload, content: payload, image_url: urlAt(i + 2) }],
}));

// Gives every element of the shown slide the events a user would: pointer over it, focus.
const stirSlide = (page) => slide(page).evaluate((root) => {
  for (const el of root.querySelectorAll('*')) {
    el.dispatchEvent(new MouseEvent('mouseover', { bubbles: true }));
    if (typeof el.focus === 'function') el.focus();
  }
});

const ranOrCalled = (page) => page.evaluate(() => ({
  ran: window.__xss ?? null,
  bridge: window.__bridgeCalls.filter((call) => call.cmd === 'open_external_url' || JSON.stringify(call.args ?? '').includes('evil')),
}));

test(`${MARKUP_PAYLOADS.length + URL_PAYLOADS.length} hostile payloads in questions, comments, replies, passages, picture addresses and notes`, async () => {
  assert.ok(MARKUP_PAYLOADS.length + URL_PAYLOADS.length >= 40);
  await withSignedIn({}, async (stack) => {
    const { page } = stack;
    const sid = await readStored(page, 'device_sid_0');
    const comments = hostileComments();
    await control(stack, 'switches', { path: 'questions/list', merge: { chapter_questions: await hostileWindow(stack, sid) } });
    await control(stack, 'switches', { path: 'user_comments/more_list', merge: { users_comments: comments, current_page: 1, total_page: 1, total_entries: comments.length } });
    await control(stack, 'switches', {
      path: 'user_notes/search_list',
      merge: { user_notes: MARKUP_PAYLOADS.map((payload, i) => ({ id: `n${i}`, created_at_text: payload, describe: payload, url: urlAt(i) })), current_page: 1, total_page: 1 },
    });

    await openRoute(page, `${EXPLAIN}?${WINDOW}`);
    for (let position = 1; position <= 10; position += 1) {
      if (position > 1) await footerButton(page, 'next').click();
      await atPosition(page, position);
      const k = position - 1;
      const items = slide(page).locator('.comment-item');
      await waitUntil(`the hostile thread at ${position}`, async () => (await items.count()) === comments.length, 15000);
      await stirSlide(page);
      const shown = await slide(page).innerText();
      for (const marker of [`题干可读${k}`, `解析可读${k}`, `押中可读${k}`]) assert.ok(shown.includes(marker), `${marker} readable`);
    }

    // What users wrote reads exactly as written.
    const items = slide(page).locator('.comment-item');
    assert.deepEqual(await items.locator(':scope > .comment-main > .comment-text').allTextContents(), MARKUP_PAYLOADS);
    // A quoted passage shows the words of its HTML.
    assert.deepEqual(await items.locator(':scope > .comment-main > .comment-quote').allTextContents(), MARKUP_PAYLOADS.map(plainText));
    assert.deepEqual(await items.locator(':scope > .comment-main > .comment-name').allTextContents(), MARKUP_PAYLOADS);
    assert.deepEqual(await items.locator('.comment-reply .comment-text').allTextContents(), MARKUP_PAYLOADS);
    assert.deepEqual(await texts(items.locator(':scope > .comment-main > .comment-meta .comment-city')), MARKUP_PAYLOADS.map((p) => `来自${p}`.replace(/\s+/g, ' ').trim()));

    // A picture address with markup opens as a picture address, nothing more.
    await items.first().locator(':scope > .comment-main > .comment-image').click();
    const preview = page.locator('[data-testid="image-preview"]');
    await preview.waitFor();
    await preview.click();
    await preview.waitFor({ state: 'detached' });

    // Nothing covers the screen: the footer still takes the pointer.
    const footerHit = await view(page).locator('.practice-footer').evaluate((footer) => {
      const box = footer.getBoundingClientRect();
      return footer.contains(document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2));
    });
    assert.equal(footerHit, true, 'the footer is not covered');

    await openRoute(page, '/pages/notes/index');
    const notes = view(page).locator('.note-card');
    await waitUntil('the hostile notes', async () => (await notes.count()) === MARKUP_PAYLOADS.length);
    assert.deepEqual(await notes.locator('.note-text').allTextContents(), MARKUP_PAYLOADS);
    assert.deepEqual(await notes.locator('.note-time').allTextContents(), MARKUP_PAYLOADS);

    assert.deepEqual(await ranOrCalled(page), { ran: null, bridge: [] });
  });
});
