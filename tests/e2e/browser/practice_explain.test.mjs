// Explanation review in the built client, through the real proxy to the substitute backend:
// forced reading mode and parameters, the reduced settings, no drag past the window's end.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { calls, frameDrawn, readStored, requestsSent, toasts, view, waitUntil, withSignedIn } from '../stack.mjs';
import { EXPLAIN, answerLine, atPosition, chapterRoute, footerButton, option, optionClasses, slide, typed } from './practice_screen.mjs';

// Whether the strip of questions stands still on the shown question, the pointer let go.
const stripAtRest = (page) => view(page).locator('.near-swiper').evaluate((swiper) => {
  const shown = Number(swiper.querySelector('.near-slide[data-current]').dataset.slide);
  const offset = Number.parseFloat(swiper.querySelector('.near-strip').style.transform.replace('translate3d(', ''));
  return !swiper.classList.contains('dragging') && Math.abs(offset + shown * 100) < 1e-6;
});

test('explanation review: exam mode 5 and no_skip_next 1 on every load, reading mode always, no drag past the end', async () => {
  const route = chapterRoute(1102, '&exam_mode=0&no_skip_next=0&answer_position=15', EXPLAIN);
  await withSignedIn({ route, storage: { training_question_is_reading_mode: typed(false) } }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 15);
    const [first] = calls(stack, 'questions/list');
    assert.equal(first.payload.exam_mode, '5');
    assert.equal(first.payload.no_skip_next, '1');

    // Answered before (the first 25): the user's answer.
    await slide(page).locator('.analysis').waitFor();
    assert.match(await answerLine(page), /^答案：.+您的答案：.+$/);
    assert.equal(await slide(page).locator('.analysis-redo').count(), 0);

    // Settings: font and dark theme only; dark keeps reading mode on and the stored value alone.
    await view(page).locator('.header-tool', { hasText: '设置' }).click();
    const popup = view(page).locator('.settings-popup');
    await popup.waitFor();
    assert.deepEqual(await popup.locator('.settings-popup__row > span:first-child').allTextContents(), ['字体大小', '夜间模式']);
    await popup.locator('.settings-popup__switch[data-setting="light_model"]').click();
    await popup.locator('.popup-layer__close').click();
    await slide(page).locator('.analysis').waitFor();
    assert.equal(await readStored(page, 'training_question_is_reading_mode'), false);

    // Dragging left on the last loaded question stays there; "下一题" goes on to the next window.
    for (let p = 16; p <= 20; p += 1) {
      await footerButton(page, 'next').click();
      await atPosition(page, p);
    }
    const listsSent = requestsSent(page, 'questions/list');
    // The slide's box is where the pointer goes: measured once the strip has stopped moving there.
    await waitUntil('the strip at rest on question 20', () => stripAtRest(page));
    const box = await slide(page).boundingBox();
    const y = box.y + 120;
    await page.mouse.move(box.x + box.width * 0.8, y);
    await page.mouse.down();
    for (let i = 1; i <= 10; i += 1) await page.mouse.move(box.x + box.width * (0.8 - i * 0.06), y);
    assert.equal(await stripAtRest(page), false, 'the drag pulls the strip past its end');
    await page.mouse.up();
    // Sprung back and settled; what the settling set off has happened by the frame after.
    await waitUntil('the strip at rest again', () => stripAtRest(page));
    await frameDrawn(page);
    await atPosition(page, 20);
    assert.equal(await view(page).locator('dialog[open]').count(), 0, 'the drag taps nothing it ends on (a picture here)');
    assert.equal(listsSent(), 0, 'no window asked for past the end');
    assert.equal(calls(stack, 'questions/list').length, 1);

    await footerButton(page, 'next').click();
    await waitUntil('the summary or next window', () => calls(stack, 'questions/node_result_v2').length > 0
      || stack.consoleLines.some((line) => line.includes('question_result')));
  });
});

test('explanation review: moving across a window reloads with the forced parameters; unanswered questions read "您未作答"', async () => {
  const route = chapterRoute(1102, '&answer_position=28&no_skip_next=0', EXPLAIN);
  await withSignedIn({ route, storage: { training_question_node_explain: typed(false) } }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 28);
    await slide(page).locator('.analysis').waitFor();
    assert.match(await answerLine(page), /您的答案：您未作答$/);
    assert.ok(Object.values(await optionClasses(page)).includes('active'), 'the right options marked');
    await option(page, 'A').click();
    await waitUntil('the refusal', async () => (await toasts(page)).includes('背题模式下不可作答，请先在设置中关闭'));
    for (let p = 29; p <= 31; p += 1) {
      await footerButton(page, 'next').click();
      await atPosition(page, p);
    }
    const loads = calls(stack, 'questions/list');
    assert.equal(loads.length, 2);
    assert.deepEqual([loads[1].payload.exam_mode, loads[1].payload.no_skip_next, loads[1].payload.answer_position], ['5', '1', '31']);
  });
});
