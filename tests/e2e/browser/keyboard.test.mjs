// Every screen kind from the keyboard alone, in the built client against the substitute
// backend: Tab reaches the controls in reading order, Enter and Space start them, our own
// focus ring shows, options are a radio group with verdicts in words, the neighbouring
// questions are out of reach, and the focus comes back when a popup closes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { maskGone, openRoute, toasts, view, waitUntil, withSignedIn } from '../stack.mjs';
import { atPosition, chapterRoute, footerButton, option, slide } from './practice_screen.mjs';

// Puts the start of Tab navigation back at the top of the page (a blur alone leaves it where
// the focus was).
const fromTop = (page) => page.evaluate(() => {
  document.body.tabIndex = -1;
  document.body.focus();
  document.body.removeAttribute('tabindex');
});

// What the browser's accessibility tree says of the focused element: computed name, role,
// description and states (through the DevTools protocol, as assistive technology gets them).
async function focusedNode(page) {
  page.__cdp ??= await page.context().newCDPSession(page).then(async (cdp) => {
    await cdp.send('DOM.enable');
    await cdp.send('Accessibility.enable');
    return cdp;
  });
  const cdp = page.__cdp;
  const { result } = await cdp.send('Runtime.evaluate', { expression: 'document.activeElement' });
  const { node } = await cdp.send('DOM.describeNode', { objectId: result.objectId });
  const { nodes: [ax] } = await cdp.send('Accessibility.getPartialAXTree', { backendNodeId: node.backendNodeId, fetchRelatives: false });
  return {
    name: ax.name?.value ?? '',
    role: ax.role?.value ?? '',
    description: ax.description?.value ?? '',
    states: Object.fromEntries((ax.properties || []).map((p) => [p.name, p.value.value])),
  };
}

// Presses Tab from the top of the page until the focus comes round again (or leaves the
// page); returns each stop as the accessibility tree names it, with its place, and checks
// that the stops follow the document.
async function tabStops(page, max = 80) {
  await fromTop(page);
  await page.evaluate(() => { window.__stops = new Set(); });
  const stops = [];
  for (let i = 0; i < max; i += 1) {
    await page.keyboard.press('Tab');
    const place = await page.evaluate(() => {
      const el = document.activeElement;
      if (!el || el === document.body || window.__stops.has(el)) return null;
      const previous = [...window.__stops].at(-1);
      window.__stops.add(el);
      return {
        className: typeof el.className === 'string' ? el.className : '',
        follows: !previous || Boolean(previous.compareDocumentPosition(el) & Node.DOCUMENT_POSITION_FOLLOWING),
        inSlide: el.closest('.near-slide')?.hasAttribute('data-current') ?? null,
      };
    });
    if (!place) break;
    stops.push({ ...place, ...(await focusedNode(page)) });
  }
  assert.ok(stops.length > 0, 'Tab reaches something');
  assert.deepEqual(stops.filter((s) => !s.follows).map((s) => s.name), [], 'the stops follow the reading order');
  return stops;
}

// Tabs until the focused element matches `selector` (within `max` presses).
async function tabTo(page, selector, max = 80) {
  for (let i = 0; i < max; i += 1) {
    await page.keyboard.press('Tab');
    if (await page.evaluate((s) => document.activeElement?.matches(s), selector)) return;
  }
  throw new Error(`Tab never reached ${selector}`);
}

// The focused element shows our ring (a solid 2px outline in `colour`), and the pixels around
// it differ from those of the same element unfocused.
async function ringShows(page, colour = 'rgb(46, 111, 242)') {
  const ring = await page.evaluate(() => {
    const style = getComputedStyle(document.activeElement);
    return { matches: document.activeElement.matches(':focus-visible'), style: style.outlineStyle, width: style.outlineWidth, colour: style.outlineColor };
  });
  assert.deepEqual(ring, { matches: true, style: 'solid', width: '2px', colour });
  const box = await page.evaluate(() => {
    const r = document.activeElement.getBoundingClientRect();
    return { x: Math.max(0, r.x - 6), y: Math.max(0, r.y - 6), width: r.width + 12, height: r.height + 12 };
  });
  const withRing = await page.screenshot({ clip: box });
  const element = await page.evaluateHandle(() => document.activeElement);
  await element.evaluate((el) => el.blur());
  const without = await page.screenshot({ clip: box });
  assert.ok(!withRing.equals(without), 'the focus ring changes the pixels around the control');
  await element.evaluate((el) => el.focus());
}

test('home: the exam switcher, quick entries and point rows are Tab stops in order; Enter and Space open them', async () => {
  await withSignedIn({}, async (stack) => {
    const { page } = stack;
    const points = view(page).locator('.point-row');
    await points.first().waitFor({ timeout: 15000 });
    const stops = await tabStops(page);
    const names = stops.map((s) => s.name);
    const examName = (await view(page).locator('.subject-name').textContent()).trim();
    const pointTitles = await points.evaluateAll((rows) => rows.map((row) => row.querySelector('.point-title').firstChild.textContent.trim()));
    assert.equal(names[0], examName, 'the exam switcher comes first');
    assert.deepEqual(names.filter((n) => ['我的错题', '我的收藏'].includes(n)), ['我的错题', '我的收藏']);
    const pointStops = stops.filter((s) => s.className.includes('point-row'));
    assert.equal(pointStops.length, pointTitles.length, 'every point row is a stop');
    pointStops.forEach((stop, i) => assert.ok(stop.name.startsWith(pointTitles[i]), `point row ${i} in order, named by its text: ${stop.name}`));
    assert.deepEqual(names.slice(-2), ['首页', '我的'], 'the tab bar comes last');
    assert.ok(pointStops.every((s) => s.role === 'button'));

    await fromTop(page);
    await page.keyboard.press('Tab');
    await ringShows(page);
    await page.keyboard.press('Enter');
    await page.waitForURL(/#\/pages\/category\/index/, { timeout: 10000 });
    await view(page).locator('.tvr-navbar-back').click();
    await page.waitForURL(/#\/pages\/home\/index/, { timeout: 10000 });

    await tabTo(page, '.quick-entry');
    assert.equal((await focusedNode(page)).name, '我的错题');
    await page.keyboard.press(' ');
    await page.waitForURL(/#\/pages\/error_question\/index/, { timeout: 10000 });
    await view(page).locator('.tvr-navbar-back').click();
    await page.waitForURL(/#\/pages\/home\/index/, { timeout: 10000 });

    await fromTop(page);
    await tabTo(page, '.point-row');
    await ringShows(page);
    await page.keyboard.press(' ');
    await page.waitForURL(/#\/pages\/(training_question|course_list|chapter_menu_list)\/index/, { timeout: 10000 });
  });
});

test('chapter list: every row is a Tab stop in order, Enter opens its questions', async () => {
  await withSignedIn({ route: '/pages/chapter_menu_list/index?course_id=11' }, async (stack) => {
    const { page } = stack;
    const rows = view(page).locator('.progress-row');
    await rows.first().waitFor({ timeout: 15000 });
    await maskGone(page);
    const rowNames = await view(page).locator('.row-name').allTextContents();
    const stops = await tabStops(page);
    assert.equal(stops[0].name, '返回', 'the back button first');
    const rowStops = stops.filter((s) => s.className.includes('progress-row'));
    assert.equal(rowStops.length, rowNames.length, 'every chapter row is a stop');
    rowStops.forEach((stop, i) => assert.ok(stop.name.startsWith(rowNames[i]) && stop.role === 'button', `chapter row ${i}: ${stop.role} ${stop.name}`));
    await fromTop(page);
    await tabTo(page, '.progress-row');
    await ringShows(page);
    await page.keyboard.press('Enter');
    await page.waitForURL(/#\/pages\/training_question\/index\?.*chapter_menu_id=/, { timeout: 10000 });
  });
});

test('practice question: one Tab stop for the options, arrows move, Space answers, the verdict in words, neighbours out of reach', async () => {
  await withSignedIn({ route: chapterRoute(1103) }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 1);
    await footerButton(page, 'next').click();
    await atPosition(page, 2);
    await footerButton(page, 'prev').click();
    await atPosition(page, 1);

    // The slides beside the shown one are inert and hidden from assistive technology.
    await waitUntil('two rendered neighbours', async () => (await view(page).locator('.near-slide').count()) === 2);
    assert.deepEqual(await view(page).locator('.near-slide:not([data-current])').evaluateAll(
      (els) => els.map((el) => [el.inert, el.getAttribute('aria-hidden')]),
    ), [[true, 'true']]);
    assert.deepEqual(await slide(page).evaluate((el) => [el.inert, el.getAttribute('aria-hidden')]), [false, null]);

    const stops = await tabStops(page);
    assert.ok(stops.every((s) => s.inSlide !== false), 'no stop in a neighbouring question');
    const options = stops.filter((s) => s.className.includes('option-row'));
    assert.equal(options.length, 1, 'the options are one Tab stop');
    assert.equal(options[0].role, 'radio');
    const names = stops.map((s) => s.name);
    const order = ['草稿', '设置', options[0].name, '期待您的评论', '评论', '上一题', '收藏', '笔记', '答题卡', '下一题'];
    assert.deepEqual(names.filter((n) => order.includes(n)), order);
    assert.equal(await slide(page).locator('[role="radiogroup"]').count(), 1);
    // Counts describe the footer buttons; collecting is a toggle.
    const stop = (name) => stops.find((s) => s.name === name);
    const collects = await view(page).locator('.footer-count').getAttribute('data-count');
    const comments = await view(page).locator('.footer-bubble').getAttribute('data-count');
    assert.deepEqual([stop('收藏').role, stop('收藏').states.pressed, stop('收藏').description], ['button', 'false', `${collects}人收藏`]);
    assert.deepEqual([stop('评论').role, stop('评论').description], ['button', `${comments}条评论`]);

    // Arrows move within the group (and wrap); letters still answer only when asked to.
    await fromTop(page);
    await tabTo(page, '.option-row');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.letter), 'A');
    await ringShows(page);
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.letter), 'C');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.letter), 'E');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.letter), 'C');
    assert.equal(await option(page, 'C').getAttribute('aria-checked'), 'false');

    // Space chooses the focused option (the wrong one here): checked, and said in words.
    await page.keyboard.press(' ');
    await slide(page).locator('.analysis').waitFor();
    assert.equal(await option(page, 'C').getAttribute('aria-checked'), 'true');
    const verdicts = [];
    for (const letter of ['A', 'B', 'C', 'D', 'E']) {
      await option(page, letter).focus();
      const node = await focusedNode(page);
      verdicts.push([node.name.slice(0, 2), node.states.checked, node.description]);
    }
    assert.deepEqual(verdicts, [
      ['A、', 'false', ''], ['B、', 'false', '正确答案'], ['C、', 'true', '错误'], ['D、', 'false', ''], ['E、', 'false', ''],
    ]);
    await option(page, 'C').focus();
    assert.equal(await option(page, 'C').getAttribute('tabindex'), '0', 'the chosen option stays the Tab stop');

    // Enter on an answered option is the option's (the refusal), not the screen's confirm.
    await page.keyboard.press('Enter');
    await waitUntil('the refusal', async () => (await toasts(page)).includes('本题已答，不可更改答案'));
    assert.equal(await page.locator('.tvr-toast').getAttribute('role'), 'status');
  });
});

test('a move from the keyboard hands the focus to the question shown, so Tab goes on within it', async () => {
  await withSignedIn({ route: chapterRoute(1103) }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 1);
    await fromTop(page);
    await tabTo(page, '.option-row');
    await page.keyboard.press('ArrowRight');
    await atPosition(page, 2);
    await waitUntil('the focus on the question shown', () => slide(page).evaluate((el) => el === document.activeElement));
    await page.keyboard.press('Tab');
    assert.ok(await slide(page).evaluate((el) => el.contains(document.activeElement)), 'Tab stays within the question shown');
  });
});

test('a multiple-choice question: checkboxes toggled by Space, confirmed, missed ones said as 漏选', async () => {
  await withSignedIn({ route: chapterRoute(1103, '&answer_position=3&no_skip_next=1') }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 3);
    await maskGone(page);
    await tabTo(page, '.option-row');
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('role')), 'checkbox');
    assert.equal(await slide(page).locator('[role="group"] .option-row').count(), 5);
    await page.keyboard.press(' ');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press(' ');
    assert.deepEqual(await slide(page).locator('.option-row').evaluateAll((rows) => rows.map((r) => r.getAttribute('aria-checked'))),
      ['true', 'true', 'false', 'false', 'false']);
    await tabTo(page, '.confirm-answer');
    await page.keyboard.press('Enter');
    await slide(page).locator('.analysis').waitFor();
    const words = await slide(page).locator('.option-row').evaluateAll((rows) => rows.map((row) => {
      const id = row.getAttribute('aria-describedby');
      return id ? document.getElementById(id).textContent : '';
    }));
    assert.deepEqual(words, ['正确', '正确', '漏选', '', '漏选']);
  });
});

test('a popup: Enter opens it as a labelled dialog, Space flips a switch, Escape closes it and the focus returns (ring in the dark theme too)', async () => {
  await withSignedIn({ route: chapterRoute(1103) }, async (stack) => {
    const { page } = stack;
    await atPosition(page, 1);
    await maskGone(page);
    await tabTo(page, '.header-tool:nth-of-type(2)');
    assert.equal((await focusedNode(page)).name, '设置');
    await page.keyboard.press('Enter');
    const dialog = page.locator('dialog.popup-layer[open]');
    await dialog.waitFor();
    assert.equal(await dialog.getAttribute('aria-label'), '设置');
    assert.ok(await page.evaluate(() => document.querySelector('dialog.popup-layer[open]').contains(document.activeElement)), 'the focus is inside');

    await tabTo(page, '[data-setting="light_model"]', 10);
    await ringShows(page);
    await page.keyboard.press(' ');
    await waitUntil('the dark theme', async () => (await view(page).locator('.practice-theme.dark').count()) === 1);
    assert.equal(await page.locator('[data-setting="light_model"]').evaluate((el) => el.checked), true);
    await ringShows(page, 'rgb(143, 179, 255)');

    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' }).catch(() => dialog.waitFor({ state: 'hidden' }));
    assert.equal((await focusedNode(page)).name, '设置', 'the focus is back on the button that opened it');
    await ringShows(page, 'rgb(143, 179, 255)');
  });
});
