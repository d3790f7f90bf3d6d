// Chapter training in the built client, through the real proxy to the substitute backend:
// the seven question types, keys, windows and summaries, settings, reading mode, the card,
// the scratch pad and the question media.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { calls, control, openRoute, pageTimePassed, readStored, toasts, view, waitUntil, withSignedIn } from '../stack.mjs';
import { AUTO_NEXT_DELAY_MS } from '../../../web/engine/question_moves.js';
import {
  answerLine, atPosition, chapterRoute, footerButton, leftFor, option, optionClasses, recordedAnswers, slide, typed,
} from './practice_screen.mjs';

const ANSWER = 'questions/answer_question';
const QUEUE_KEY = 'answer_queue_0';
const settingReports = (stack) => calls(stack, 'users/user_app_setting').map((c) => `${c.payload.event}=${c.payload.value}`);

test('the seven question types: answering, verdicts, markers, auto-next after a right answer, every answer reported', async () => {
  await withSignedIn({ route: chapterRoute(1103) }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 1);
    assert.equal(await view(page).locator('.header-style').textContent(), '最佳选择题');
    assert.equal(await view(page).locator('.header-count').textContent(), '1/ 50');

    // Single choice, wrong: the chosen option red, the right one green, no move.
    await option(page, 'C').click();
    await waitUntil('the verdict', async () => (await slide(page).locator('.analysis').count()) === 1);
    assert.equal(await answerLine(page), '答案：B您的答案：C');
    assert.deepEqual(await optionClasses(page), { A: '', B: 'active', C: 'error_active', D: '', E: '' });
    await option(page, 'A').click();
    await waitUntil('the refusal', async () => (await toasts(page)).includes('本题已答，不可更改答案'));
    assert.equal(await answerLine(page), '答案：B您的答案：C', 'an answered question keeps its answer');

    // True/false, right: auto-next moves on.
    await footerButton(page, 'next').click();
    await atPosition(page, 2);
    await option(page, 'A').click();
    await atPosition(page, 3);

    // Multiple choice: toggling, "确认回答" grey until something is chosen, markers after.
    const confirm = slide(page).locator('.confirm-answer');
    assert.equal(await confirm.getAttribute('class'), 'confirm-answer');
    await option(page, 'A').click();
    await option(page, 'D').click();
    await option(page, 'D').click();
    await option(page, 'B').click();
    assert.equal(await confirm.getAttribute('class'), 'confirm-answer active');
    await confirm.click();
    await waitUntil('the verdict', async () => (await slide(page).locator('.analysis').count()) === 1);
    assert.equal(await answerLine(page), '答案：ABCE您的答案：AB');
    assert.deepEqual(await slide(page).locator('.option-badge').allTextContents(), ['✓', '✓', '漏', 'D', '漏']);
    assert.equal(await slide(page).locator('.confirm-answer').count(), 0);

    // Case group with a one-letter answer: one tap, shared stem shown above.
    await footerButton(page, 'next').click();
    await atPosition(page, 4);
    assert.match(await slide(page).locator('.question-front').textContent(), /患者，男，65岁/);
    await option(page, 'B').click();
    await atPosition(page, 5);

    // Matching group: one letter per sub-item; confirm active once each has one.
    const item = (i) => slide(page).locator(`.matching-item[data-test-index="${i}"]`);
    await item(0).locator('.matching-cell[data-letter="A"]').click();
    await item(2).locator('.matching-cell[data-letter="C"]').click();
    assert.equal(await slide(page).locator('.confirm-answer').getAttribute('class'), 'confirm-answer');
    await item(1).locator('.matching-cell[data-letter="C"]').click();
    assert.equal(await item(1).locator('.mutiActive').textContent(), 'C');
    await slide(page).locator('.confirm-answer').click();
    await waitUntil('the verdict', async () => (await slide(page).locator('.analysis').count()) === 1);
    assert.equal(await answerLine(page), '答案：A,B,C您的答案：A,C,C');
    assert.equal(await item(1).locator('.btest-right').textContent(), 'B');
    assert.equal(await item(1).locator('.btest-wrong').textContent(), 'C');

    // Fill-in: exact text is right, so auto-next moves on.
    await footerButton(page, 'next').click();
    await atPosition(page, 6);
    await slide(page).locator('textarea').fill('体内过程');
    assert.equal(await slide(page).locator('.text-answer-count').textContent(), '4/3000');
    await slide(page).locator('.confirm-answer').click();
    await atPosition(page, 7);

    // Short answer: the box takes 3,000 characters and refuses the 3,001st.
    const box = slide(page).locator('textarea');
    const long = '药'.repeat(3000);
    await box.fill(long);
    await box.press('End');
    await box.pressSequentially('学');
    assert.equal((await box.inputValue()).length, 3000);
    assert.equal(await slide(page).locator('.text-answer-count').textContent(), '3000/3000');
    await slide(page).locator('.confirm-answer').click();
    await waitUntil('the reference answer', async () => (await slide(page).locator('.analysis-text-answer').count()) === 1);
    assert.match(await slide(page).locator('.analysis-text-answer').textContent(), /规范性审核与适宜性审核/);
    assert.ok(await box.isDisabled(), 'an answered text question is locked');

    await waitUntil('every answer at the backend', async () => Object.keys(await recordedAnswers(stack, 1103)).length === 7);
    assert.deepEqual(await recordedAnswers(stack, 1103), {
      1: 'C', 2: 'A', 3: 'AB', 4: 'B', 5: 'A,C,C', 6: '体内过程', 7: long,
    });
  });
});

test('keys: letters and digits choose, Enter confirms, arrows move, F collects, C opens the card, ? the key list', async () => {
  await withSignedIn({ route: chapterRoute(1103), storage: { training_question_auto_next: typed(false) } }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 1);
    await page.keyboard.press('2');
    await waitUntil('the verdict', async () => (await slide(page).locator('.analysis').count()) === 1);
    assert.equal(await answerLine(page), '答案：B您的答案：B');

    await page.keyboard.press('ArrowRight');
    await atPosition(page, 2);
    await page.keyboard.press('ArrowLeft');
    await atPosition(page, 1);
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    await atPosition(page, 3);
    await page.keyboard.press('a');
    await page.keyboard.press('b');
    await page.keyboard.press('c');
    await page.keyboard.press('e');
    await page.keyboard.press('Enter');
    await waitUntil('the verdict', async () => (await slide(page).locator('.analysis').count()) === 1);
    assert.equal(await answerLine(page), '答案：ABCE您的答案：ABCE');

    // Answered: F and C are no longer option letters.
    await page.keyboard.press('f');
    await waitUntil('the collect report', () => calls(stack, 'collect_questions/collect').length === 1);
    assert.equal(calls(stack, 'collect_questions/collect')[0].payload.is_add, '1');
    await waitUntil('the collected star', async () => (await footerButton(page, 'collect').getAttribute('class')).includes('collected'));

    await page.keyboard.press('c');
    await view(page).locator('.answer-card__cell').first().waitFor();
    // The collect toast has gone: Escape is the card's.
    await page.locator('.tvr-toast-title').waitFor({ state: 'hidden' });
    await page.keyboard.press('Escape');
    await waitUntil('the card to close', async () => (await view(page).locator('.answer-card__cell').count()) === 0);

    // Matching group: letters fill the sub-items in turn.
    for (let i = 0; i < 2; i += 1) await page.keyboard.press('ArrowRight');
    await atPosition(page, 5);
    for (const key of ['a', 'b', 'c']) await page.keyboard.press(key);
    await page.keyboard.press('Enter');
    await waitUntil('the verdict', async () => (await slide(page).locator('.analysis').count()) === 1);
    assert.equal(await answerLine(page), '答案：A,B,C您的答案：A,B,C');

    // Keys typed into a text box stay there.
    await page.keyboard.press('ArrowRight');
    await atPosition(page, 6);
    await slide(page).locator('textarea').click();
    await page.keyboard.type('c 2');
    assert.equal(await slide(page).locator('textarea').inputValue(), 'c 2');
    assert.equal(await view(page).locator('.answer-card__cell').count(), 0);
    await slide(page).locator('textarea').blur();

    await page.keyboard.press('?');
    await view(page).locator('.keys-help__list').waitFor();
    await page.keyboard.press('Escape');
    await view(page).locator('.keys-help__list').waitFor({ state: 'detached' });

    // The desktop footer from 960 pixels on, switched on resize without a reload.
    const footerHeight = () => view(page).locator('.practice-footer').evaluate((el) => el.getBoundingClientRect().height);
    await page.setViewportSize({ width: 959, height: 800 });
    await waitUntil('the narrow footer', async () => (await footerHeight()) === 50);
    await page.setViewportSize({ width: 960, height: 800 });
    await waitUntil('the desktop footer', async () => (await footerHeight()) === 66);
    assert.equal(calls(stack, 'questions/list').length, 1);
  });
});

test('windows: back before the window reloads the one before; a summary every ten; without summaries a forward drag appends the next window', async () => {
  await withSignedIn({ route: chapterRoute(1102) }, async (stack) => {
    const { page } = stack;
    // 25 of 40 done: the window 21-30 opens after the last one done.
    await atPosition(page, 26);
    for (let p = 25; p >= 21; p -= 1) {
      await footerButton(page, 'prev').click();
      await atPosition(page, p);
    }
    await footerButton(page, 'prev').click();
    await atPosition(page, 20);
    const back = calls(stack, 'questions/list').at(-1).payload;
    assert.equal(back.answer_position, '20');
    assert.ok(back.param_data, 'the latest token goes along');

    // Forward from 20, the last of its window: a summary replaces the screen.
    await footerButton(page, 'next').click();
    await leftFor(stack, '/pages/question_result/index', 'close=1');
    assert.match(decodeURIComponent(page.url()), /chapter_menu_id=1102/);
  });

  await withSignedIn({ route: chapterRoute(1102, '&answer_position=30&no_skip_next=1'), storage: { training_question_node_explain: typed(false) } }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 30);
    // A mouse drag forward on the last loaded question asks for the next window, once.
    const box = await slide(page).boundingBox();
    const y = box.y + box.height / 2;
    await page.mouse.move(box.x + box.width * 0.8, y);
    await page.mouse.down();
    for (let i = 1; i <= 10; i += 1) await page.mouse.move(box.x + box.width * (0.8 - i * 0.05), y);
    await page.mouse.up();
    await atPosition(page, 31);
    assert.equal(calls(stack, 'questions/node_result_v2').length, 1);
    const [closed] = calls(stack, 'questions/node_result_v2');
    assert.equal(String(closed.payload.chapter_question_id), '111020030', 'the window is closed at its last question');
    assert.equal(closed.payload.answer_position, undefined);
    const appended = calls(stack, 'questions/list').at(-1).payload;
    assert.equal(appended.answer_position, '31');
    // Appended: the window before is still there.
    await footerButton(page, 'prev').click();
    await atPosition(page, 30);
    assert.equal(calls(stack, 'questions/list').length, 2);

    // The set's end leaves for its result, without a summary mark.
    await openRoute(page, chapterRoute(1102, '&answer_position=40&no_skip_next=1'));
    await atPosition(page, 40);
    await footerButton(page, 'next').click();
    const left = await leftFor(stack, '/pages/question_result/index', 'chapter_menu_id=1102');
    assert.doesNotMatch(left, /close=1/);
  });
});

test('settings: font, dark theme, reading mode, summaries and auto-next apply at once, are stored and reported', async () => {
  await withSignedIn({ route: chapterRoute(1103) }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 1);
    const screen = view(page).locator('.practice-screen');
    await view(page).locator('.header-tool', { hasText: '设置' }).click();
    const popup = view(page).locator('.settings-popup');
    await popup.waitFor();
    assert.deepEqual(await popup.locator('.settings-popup__row > span:first-child').allTextContents(),
      ['字体大小', '夜间模式', '背题模式', '小结分析', '默认答对自动跳转下一题']);
    assert.equal(await popup.locator('.settings-popup__action', { hasText: '重做本题' }).count(), 1, 'exam mode 1 offers redo');

    await popup.locator('.settings-popup__font', { hasText: '大' }).first().click();
    await waitUntil('the larger font', async () => (await screen.getAttribute('class')).includes('font-2'));
    const size = await slide(page).locator('.question-title').evaluate((el) => getComputedStyle(el).fontSize);
    assert.equal(size, '19px', '1.1875rem');

    const flip = (name) => popup.locator(`.settings-popup__switch[data-setting="${name}"]`).click();
    await flip('light_model');
    await waitUntil('the dark theme', async () => (await screen.getAttribute('class')).includes('dark'));
    assert.equal(await screen.evaluate((el) => getComputedStyle(el).backgroundColor), 'rgb(1, 0, 0)');
    const bar = view(page).locator('.tvr-navbar');
    const barColours = () => bar.evaluate((el) => [getComputedStyle(el).backgroundColor, getComputedStyle(el).color]);
    await waitUntil('the dark bar', async () => (await barColours())[0] === 'rgb(1, 0, 0)');
    assert.deepEqual(await barColours(), ['rgb(1, 0, 0)', 'rgb(217, 217, 217)']);
    await flip('light_model');
    await waitUntil('the white bar again', async () => (await barColours())[0] === 'rgb(255, 255, 255)');
    assert.deepEqual(await barColours(), ['rgb(255, 255, 255)', 'rgb(0, 0, 0)']);
    await flip('light_model');
    await flip('auto_next');
    await flip('node_explain');
    await flip('is_reading_mode');
    await waitUntil('every report', () => settingReports(stack).length === 7);
    assert.deepEqual(settingReports(stack), ['font=2', 'light_model=1', 'light_model=0', 'light_model=1', 'auto_next=1', 'node_explain=0', 'reading_model=1']);
    assert.deepEqual(
      await Promise.all(['font_model', 'light_model', 'auto_next', 'node_explain', 'is_reading_mode'].map((k) => readStored(page, `training_question_${k}`))),
      [2, true, false, false, true],
    );
    await popup.locator('.popup-layer__close').click();

    // Reading mode: the analysis and the right answer everywhere, answering and redo refused.
    await slide(page).locator('.analysis').waitFor();
    assert.equal(await answerLine(page), '答案：B您的答案：您未作答');
    assert.deepEqual(await optionClasses(page), { A: '', B: 'active', C: '', D: '', E: '' });
    assert.equal(await slide(page).locator('.analysis-redo').count(), 0);
    await option(page, 'A').click();
    await waitUntil('the refusal', async () => (await toasts(page)).includes('背题模式下不可作答，请先在设置中关闭'));
    await footerButton(page, 'next').click();
    await atPosition(page, 2);
    await slide(page).locator('.analysis').waitFor();
    await footerButton(page, 'next').click();
    await footerButton(page, 'next').click();
    await footerButton(page, 'next').click();
    await footerButton(page, 'next').click();
    await atPosition(page, 6);
    assert.ok(await slide(page).locator('textarea').isDisabled());
    assert.equal(await slide(page).locator('textarea').getAttribute('placeholder'), '体内过程');
    assert.equal(calls(stack, 'questions/answer_question').length, 0);

    // Stored settings hold on the next opening.
    await page.reload();
    await atPosition(page, 1);
    assert.match(await view(page).locator('.practice-screen').getAttribute('class'), /font-2.*dark|dark.*font-2/);
    await slide(page).locator('.analysis').waitFor();
  });
});

test('redo and collect: the answer cleared at the backend, the collected star, and their refusals', async () => {
  await withSignedIn({ route: chapterRoute(1103), storage: { training_question_auto_next: typed(false) } }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 1);
    await slide(page).locator('.analysis').waitFor({ state: 'detached' });
    await option(page, 'B').click();
    await slide(page).locator('.analysis-redo').click();
    await waitUntil('the redo', async () => (await toasts(page)).includes('本题答案已清除，你可以重新答题'));
    assert.equal(await slide(page).locator('.analysis').count(), 0);
    assert.equal(calls(stack, 'questions/reset_single_question').length, 1);
    await option(page, 'D').click();
    await waitUntil('the new answer at the backend', async () => (await recordedAnswers(stack, 1103))[1] === 'D');

    await footerButton(page, 'collect').click();
    await waitUntil('collected', async () => (await toasts(page)).includes('收藏成功'));
    assert.match(await footerButton(page, 'collect').getAttribute('class'), /collected/);
    await footerButton(page, 'collect').click();
    await waitUntil('uncollected', async () => (await toasts(page)).includes('已取消收藏'));
    assert.deepEqual(calls(stack, 'collect_questions/collect').map((c) => c.payload.is_add), ['1', '0']);

    await view(page).locator('.header-help').click();
    await view(page).locator('dialog[open]', { hasText: '题型说明' }).waitFor();
    assert.match(await view(page).locator('dialog[open]').textContent(), /单选题：每题只有一个正确答案/);
  });
});

test('a redo withdraws the answer still waiting for its resend, so no later resend undoes it', async () => {
  await withSignedIn({ route: chapterRoute(1103), storage: { training_question_auto_next: typed(false) } }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 1);
    await control(stack, 'switches', { path: ANSWER, fail: 'drop' });
    await option(page, 'B').click();
    await waitUntil('the answer waiting for a resend', async () => ((await readStored(page, QUEUE_KEY)) || [])[0]?.attempts >= 2, 15000);
    await slide(page).locator('.analysis-redo').click();
    await waitUntil('the redo', async () => (await toasts(page)).includes('本题答案已清除，你可以重新答题'));
    assert.deepEqual(await readStored(page, QUEUE_KEY), []);

    // The backend takes answers again; a restart sends whatever still waits, before a new answer.
    await fetch(`${stack.backend.url}/__control/switches`, { method: 'DELETE', body: JSON.stringify({ path: ANSWER }) });
    await page.reload();
    await openRoute(page, chapterRoute(1103, '&answer_position=2&no_skip_next=1'));
    await atPosition(page, 2);
    await option(page, 'A').click();
    await waitUntil('the new answer at the backend', async () => (await recordedAnswers(stack, 1103))[2] === 'A', 15000);
    assert.equal((await recordedAnswers(stack, 1103))[1], undefined, 'the redone answer stays cleared');
  });
});

test('a set whose list brings no token clears its card without one, never "undefined"', async () => {
  await withSignedIn({ route: chapterRoute(1102), storage: { training_question_auto_next: typed(false) } }, async (stack) => {
    const { page } = stack;
    await control(stack, 'switches', { path: 'questions/list', omit: ['param_data'] });
    await openRoute(page, chapterRoute(1102, '&answer_position=3&no_skip_next=1'));
    await atPosition(page, 3);
    await footerButton(page, 'card').click();
    await view(page).locator('.answer-card__clear').click();
    await view(page).locator('dialog[open]', { hasText: '确定要清除本章做题记录吗' }).waitFor();
    await view(page).getByRole('button', { name: '确认', exact: true }).click();
    await waitUntil('the reset', () => calls(stack, 'questions/card_reset').length === 1);
    assert.equal(calls(stack, 'questions/card_reset')[0].payload.param_data, undefined);
  });
});

test('a move within 300 ms of a right answer cancels the pending auto-next', async () => {
  await withSignedIn({ route: chapterRoute(1103) }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 1);
    await footerButton(page, 'next').click();
    await atPosition(page, 2);
    // Answer and move back in one go, well within the delay.
    await page.evaluate(() => {
      const top = [...document.querySelectorAll('section.tvr-page')].at(-1);
      top.querySelector('.near-slide[data-current] .option-row[data-letter="A"]').click();
      top.querySelector('.footer-button[data-action="prev"]').click();
    });
    await atPosition(page, 1);
    await waitUntil('the answer at the backend', async () => (await recordedAnswers(stack, 1103))[2] === 'A');
    // The auto-next delay over in the page (its timer was started by the answer): still where the user went.
    await pageTimePassed(page, AUTO_NEXT_DELAY_MS);
    await atPosition(page, 1);
  });
});

test('answer card: totals and colours, a circle reopens the set there, paging, and "清空重做"', async () => {
  await withSignedIn({ route: chapterRoute(1102) }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 26);
    await footerButton(page, 'card').click();
    const cells = view(page).locator('.answer-card__cell');
    await waitUntil('the card', async () => (await cells.count()) === 40);
    assert.equal(calls(stack, 'questions/card')[0].payload.current_position, '26');
    assert.equal((await view(page).locator('.answer-card__answered').textContent()).trim(), '累计答题 25');
    assert.equal((await view(page).locator('.answer-card__accuracy').textContent()).trim(), '正确率 76.00%');
    const colours = await cells.evaluateAll((els) => els.map((el) => getComputedStyle(el).backgroundColor));
    assert.equal(colours.filter((c) => c === 'rgb(32, 178, 107)').length, 19, 'right ones green');
    assert.equal(colours.filter((c) => c === 'rgb(255, 51, 38)').length, 6, 'wrong ones red');
    // A window wider than 600 pixels gets ten columns.
    const firstRow = await cells.evaluateAll((els) => els.filter((el) => el.offsetTop === els[0].offsetTop).length);
    assert.equal(firstRow, 10);

    await cells.nth(2).click();
    await atPosition(page, 3);
    assert.match(decodeURIComponent(page.url()), /answer_position=3/);

    await footerButton(page, 'card').click();
    await view(page).locator('.answer-card__clear').click();
    await view(page).locator('dialog[open]', { hasText: '确定要清除本章做题记录吗' }).waitFor();
    await view(page).getByRole('button', { name: '确认', exact: true }).click();
    await waitUntil('the reset', () => calls(stack, 'questions/card_reset').length === 1);
    await atPosition(page, 1);
    assert.deepEqual(await recordedAnswers(stack, 1102), {});
    assert.equal(await slide(page).locator('.analysis').count(), 0);
  });
});

test('scratch pad: a mouse stroke draws in red; undo, redo and clear; every opening starts empty', async () => {
  await withSignedIn({ route: chapterRoute(1103) }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 1);
    const tool = (name) => view(page).locator('.scratch-pad__tool', { hasText: name });
    const canvas = view(page).locator('.scratch-pad__canvas');
    const redPixels = () => canvas.evaluate((el) => {
      const { data } = el.getContext('2d').getImageData(0, 0, el.width, el.height);
      let red = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i + 3] > 0 && data[i] > 200 && data[i + 1] < 120) red += 1;
      return red;
    });
    await view(page).locator('.header-tool', { hasText: '草稿' }).click();
    await canvas.waitFor();
    await page.mouse.move(200, 300);
    await page.mouse.down();
    for (let x = 210; x <= 400; x += 10) await page.mouse.move(x, 300 + (x % 40));
    await page.mouse.up();
    const drawn = await redPixels();
    assert.ok(drawn > 100, `the stroke is drawn (${drawn} red pixels)`);
    await tool('撤销').click();
    await waitUntil('undone', async () => (await redPixels()) === 0);
    await tool('恢复').click();
    await waitUntil('redone', async () => (await redPixels()) > drawn * 0.9);
    await tool('清空').click();
    await waitUntil('cleared', async () => (await redPixels()) === 0);
    assert.ok(await tool('恢复').isDisabled(), 'clearing empties the redo list too');
    await page.mouse.move(300, 400);
    await page.mouse.down();
    await page.mouse.move(350, 420);
    await page.mouse.up();
    await tool('关闭').click();
    await canvas.waitFor({ state: 'detached' });
    await view(page).locator('.header-tool', { hasText: '草稿' }).click();
    await canvas.waitFor();
    assert.equal(await redPixels(), 0);
  });
});

test('media: the question audio plays with its time line, the question video plays in its popup', async () => {
  await withSignedIn({ route: chapterRoute(1103, '&answer_position=9&no_skip_next=1') }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 9);
    const time = slide(page).locator('.audio-time');
    assert.equal(await time.textContent(), '00:00 / 00:00');
    await slide(page).locator('.audio-toggle').click();
    await waitUntil('the audio to play', async () => /^00:0\d \/ 00:0[1-9]$/.test(await time.textContent()), 15000);
    await waitUntil('the pause control', async () => (await slide(page).locator('.audio-toggle').textContent()) === '❚❚' || (await slide(page).locator('.audio-toggle').textContent()) === '↻');

    await footerButton(page, 'next').click();
    await atPosition(page, 10);
    await slide(page).locator('.question-video').click();
    const video = view(page).locator('.video-popup__video');
    await video.waitFor();
    await waitUntil('the video to play', () => video.evaluate((el) => el.currentTime > 0 && !el.paused), 15000);
    await view(page).locator('.video-popup__back').click();
    await video.waitFor({ state: 'detached' });
  });
});
