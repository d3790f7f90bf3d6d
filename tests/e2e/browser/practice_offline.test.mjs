// With the backend stopped, and with a backend that accepts and never replies, through the
// real proxy: what each action on the practice screen shows. Stopped, every failure reads as
// our one network message (the proxy's English reason only in the console), a failed load
// shows as failed with its retry where it stands, and the answers given meanwhile arrive
// once the backend is back. Hanging, moving past the loaded window shows that the next
// questions are loading, and the loaded questions and Escape keep working.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { calls, maskGone, pageTimePassed, toasts, view, waitUntil, withSignedIn } from '../stack.mjs';
import { TOAST_DURATION_MS } from '../../../web/runtime/overlays.js';
import { answerShown, atPosition, chapterRoute, footerButton, recordedAnswers, slide, typed } from './practice_screen.mjs';
import { openGate } from './upstream_gate.mjs';

const NETWORK = '网络请求失败，请稍后重试';
const SETTINGS = { training_question_auto_next: typed(false), training_question_node_explain: typed(false) };
// Chapter 1103 (50 questions, none answered): position 8 has 35 comments, and the first
// window ends at 10.
const OPENING = chapterRoute(1103, '&answer_position=8&no_skip_next=1');

const panel = (page, name) => page.locator(`.popup-layer__panel.${name}`);
// The toasts recorded from now on (the record keeps one of two equal titles in a row).
async function toastsFromNow(page) {
  await page.evaluate(() => window.__toasts.push(''));
  const from = (await toasts(page)).length;
  return async () => (await toasts(page)).slice(from);
}
const thread = (page) => slide(page).locator('.comment-thread');

// Runs `body` signed in on the practice screen, with a gate between proxy and backend.
async function withGate(body) {
  let gate;
  try {
    await withSignedIn({ route: OPENING, storage: SETTINGS, upstream: async (backend) => { gate = await openGate(backend.url); return gate.url; } },
      (stack) => body(stack, gate));
  } finally {
    await gate?.close();
  }
}

// What each action shows with the backend stopped, and after it is back, where it stands.
const STOPPED = [
  {
    action: 'scrolling to the comments of a question answered offline',
    open: async (page) => {
      await answerShown(page);
      await thread(page).locator('.comment-empty', { hasText: '加载评论中…' }).waitFor();
      await slide(page).evaluate((el) => { el.scrollTop = el.scrollHeight; });
    },
    failed: (page) => thread(page).locator('button.comment-retry', { hasText: '加载评论失败，点击重试' }),
    // Tapped where it is: a click that first scrolls it into view would ask by the scroll.
    retry: (page) => thread(page).locator('button.comment-retry').dispatchEvent('click'),
    loaded: async (page) => (await thread(page).locator('.comment-item').count()) === 10,
  },
  {
    action: 'the answer card',
    open: (page) => footerButton(page, 'card').click(),
    failed: (page) => panel(page, 'answer-card').locator('.answer-card__failed', { hasText: NETWORK }),
    empty: (page) => panel(page, 'answer-card').locator('.answer-card__answered'),
    retry: (page) => panel(page, 'answer-card').locator('.answer-card__retry').click(),
    loaded: async (page) => /^累计答题 \d+$/.test((await panel(page, 'answer-card').locator('.answer-card__answered').textContent()).trim()),
    close: (page) => page.keyboard.press('Escape'),
  },
  {
    action: 'the note list',
    open: (page) => footerButton(page, 'notes').click(),
    failed: (page) => panel(page, 'note-list').locator('.note-list__empty', { hasText: NETWORK }),
    empty: (page) => panel(page, 'note-list').getByText('暂无笔记'),
    retry: (page) => panel(page, 'note-list').locator('.note-list__retry').click(),
    loaded: async (page) => (await panel(page, 'note-list').locator('.note-list__item').count()) > 0
      || (await panel(page, 'note-list').getByText('暂无笔记').count()) === 1,
    close: (page) => page.keyboard.press('Escape'),
  },
];

test('backend stopped: each action says so in our words, shows what failed as failed, and retries where it stands', { timeout: 240000 }, async () => {
  await withGate(async (stack, gate) => {
    const { page } = stack;
    await atPosition(page, 8);
    for (const row of STOPPED) {
      await gate.stop();
      await row.open(page);
      await row.failed(page).waitFor({ timeout: 15000 });
      if (row.empty) assert.equal(await row.empty(page).count(), 0, `${row.action}: no empty reading of a failed load`);
      await gate.open();
      await maskGone(page);
      await row.retry(page);
      await waitUntil(`${row.action} loaded after the retry`, () => row.loaded(page), 15000);
      await row.close?.(page);
    }

    // Past the loaded window: the move fails in our words and the user stays where he was.
    await gate.stop();
    for (const position of [9, 10]) {
      await footerButton(page, 'next').click();
      await atPosition(page, position);
    }
    const afterMove = await toastsFromNow(page);
    await footerButton(page, 'next').click();
    await waitUntil('the failed move told', async () => (await afterMove()).includes(NETWORK), 15000);
    await atPosition(page, 10);
    const shown = await toasts(page);
    assert.ok(shown.every((t) => !/proxy|127\.0\.0\.1|fail/i.test(t)), `only our words: ${shown}`);
    assert.ok(stack.consoleLines.some((line) => line.includes('backend not reached:') && line.includes('proxy upstream failed')),
      'the technical reason in the console');

    // Back: the move goes on, and the answer given offline arrives.
    await gate.open();
    await maskGone(page);
    await footerButton(page, 'next').click();
    await atPosition(page, 11);
    await waitUntil('the offline answer at the backend', async () => Boolean((await recordedAnswers(stack, 1103))[8]), 30000);
  });
});

test('a backend that never replies: past the loaded window the next questions show as loading; moves and Escape keep working', { timeout: 240000 }, async () => {
  await withGate(async (stack, gate) => {
    const { page } = stack;
    await atPosition(page, 8);
    for (const position of [9, 10]) {
      await page.keyboard.press('ArrowRight');
      await atPosition(page, position);
    }
    await gate.hang();
    await page.keyboard.press('ArrowRight');
    const indicator = page.locator('.tvr-toast', { hasText: '加载中...' });
    await indicator.waitFor({ timeout: 5000 });
    // Still loading once a toast would have gone (in the page's time), and nothing masks the screen.
    await pageTimePassed(page, TOAST_DURATION_MS);
    // A closed toast fades out with its leave transition: only one not leaving is shown.
    assert.equal(await page.locator('.tvr-toast:not(.tvr-fade-leave-active)', { hasText: '加载中...' }).count(), 1,
      'the indicator stays while the backend says nothing');
    assert.equal(await page.locator('dialog.tvr-toast-mask[open]').count(), 0);

    await page.keyboard.press('ArrowLeft');
    await atPosition(page, 9);
    await footerButton(page, 'next').click();
    await atPosition(page, 10);
    await footerButton(page, 'card').click();
    await panel(page, 'answer-card').waitFor();
    assert.equal(await panel(page, 'answer-card').locator('.answer-card__answered').count(), 0, 'no totals while the card has none');
    await page.keyboard.press('Escape');
    await panel(page, 'answer-card').waitFor({ state: 'detached' });
    assert.equal(calls(stack, 'questions/list').length, 1, 'the next window never reached the backend');

    // The backend back: the stuck request ends as a failure, and the next move loads the window.
    const afterStuck = await toastsFromNow(page);
    await gate.open();
    await waitUntil('the stuck move told', async () => (await afterStuck()).includes(NETWORK), 15000);
    await view(page).locator('.tvr-toast', { hasText: '加载中...' }).waitFor({ state: 'detached' });
    await maskGone(page);
    await page.keyboard.press('ArrowRight');
    await atPosition(page, 11);
  });
});
