// The runtime's toasts, loading indicator, dialogs and action sheet over popups on the
// popup layer, in a real browser, on a small client of their own (./overlays_fixture).
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { openPage, servedClient } from './harness.mjs';

const FIXTURE = fileURLToPath(new URL('./overlays_fixture/', import.meta.url));
const WAIT = { timeout: 10000 };

const log = (page) => page.evaluate(() => window.log);
const focusedId = (page) => page.evaluate(() => document.activeElement?.id || document.activeElement?.className || '');
const waitForLog = (page, line) => page.waitForFunction((l) => window.log.includes(l), line, WAIT);

// Whether the element hit at the centre of `selector` belongs to it.
const onTop = (page, selector) =>
  page.evaluate((sel) => {
    const el = document.querySelector(sel);
    const box = el.getBoundingClientRect();
    return el.contains(document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2));
  }, selector);

// The red, green and blue of one screen pixel. A one-pixel PNG needs no unfiltering: every
// filter predicts 0 for it, so its bytes follow the filter byte as they are.
async function pixelAt(page, x, y) {
  const png = await page.screenshot({ clip: { x, y, width: 1, height: 1 } });
  const data = [];
  for (let at = 8; at < png.length; ) {
    const length = png.readUInt32BE(at);
    if (png.toString('latin1', at + 4, at + 8) === 'IDAT') data.push(png.subarray(at + 8, at + 8 + length));
    at += length + 12;
  }
  return [...inflateSync(Buffer.concat(data)).subarray(1, 4)];
}

// A toast passes pointer events through and sits over a modal popup, which keeps hit
// tests off it: whether it is drawn over the drawer's white panel is read off the screen.
async function toastDrawnOverPanel(page) {
  const toast = await page.locator('.tvr-toast').boundingBox();
  const panel = await page.locator('dialog[aria-label="drawer"] .popup-layer__panel').boundingBox();
  const x = Math.round(toast.x + toast.width - 4);
  const y = Math.round(toast.y + toast.height / 2);
  assert.ok(x > panel.x && y > panel.y && y < panel.y + panel.height, 'the sampled point lies on the panel');
  return Math.max(...(await pixelAt(page, x, y))) < 128;
}

async function centreOf(page, selector) {
  const box = await page.locator(selector).boundingBox();
  return [box.x + box.width / 2, box.y + box.height / 2];
}

export default function register(suite) {
  const fixtureUrl = servedClient(suite, FIXTURE);

  // Opens the fixture with its drawer open and the focus on the drawer's "点一下".
  async function withDrawer(browser, fn) {
    const opened = await openPage(browser, `${await fixtureUrl()}/`, { viewport: { width: 800, height: 600 } });
    try {
      const { page } = opened;
      await page.click('#opener');
      await page.waitForFunction(() => document.querySelector('dialog[aria-label="drawer"]').matches(':modal'), null, WAIT);
      await page.click('#tap');
      await fn(page);
      assert.deepEqual(opened.errors, [], 'no page errors');
    } finally {
      await opened.close();
    }
  }

  suite.test('overlays over a popup: toasts show on top, a masked loading indicator takes every click and key, also over a newer popup', ({ browser }) =>
    withDrawer(browser, async (page) => {
      const tap = await centreOf(page, '#tap');

      await page.evaluate(() => window.fixture.overlays.showToast({ title: '清空失败', icon: 'none', duration: 60000 }));
      await page.waitForSelector('.tvr-toast', WAIT);
      // The fade-in starts a frame or two after the toast is inserted: wait for the shown
      // state itself, not for the absence of an animation that may not have begun yet.
      await page.waitForFunction(() => getComputedStyle(document.querySelector('.tvr-toast')).opacity === '1', null, WAIT);
      assert.ok(await toastDrawnOverPanel(page), 'the toast is drawn over the drawer');
      await page.mouse.click(...tap);
      assert.deepEqual(await log(page), ['tap', 'tap'], 'a plain toast lets the click through');
      assert.equal(await focusedId(page), 'tap');

      await page.evaluate(() => window.fixture.overlays.showLoading({ title: '加载中', mask: true }));
      await page.waitForFunction(() => document.querySelector('.tvr-toast-mask')?.open, null, WAIT);
      assert.ok(await onTop(page, '.tvr-toast-mask'));
      assert.ok(await toastDrawnOverPanel(page));
      await page.mouse.click(...tap);
      await page.keyboard.press('Escape');
      assert.deepEqual(await log(page), ['tap', 'tap'], 'the mask took the click and the Escape');

      // A popup opened while the indicator shows goes under it.
      await page.evaluate(() => {
        window.fixture.state.second = true;
      });
      await page.waitForFunction(() => document.querySelector('dialog[aria-label="second"]').open, null, WAIT);
      await page.waitForFunction(() => document.activeElement?.classList.contains('tvr-toast-mask'), null, WAIT);
      assert.ok(await onTop(page, '.tvr-toast-mask'), 'the mask is over the newer popup');
      assert.ok(await toastDrawnOverPanel(page), 'and so is the indicator');
      await page.mouse.click(...(await centreOf(page, '#second-input')));
      await page.keyboard.type('x');
      assert.equal(await page.inputValue('#second-input'), '', 'the newer popup hears nothing under the mask');

      await page.evaluate(() => window.fixture.overlays.hideLoading());
      await page.waitForSelector('.tvr-toast-mask', { state: 'detached', ...WAIT });
      assert.equal(await focusedId(page), 'second-input', 'the focus goes back into the popup');
      await page.keyboard.type('y');
      assert.equal(await page.inputValue('#second-input'), 'y');
      await page.keyboard.press('Escape');
      await waitForLog(page, 'close:second:escape');
      await page.mouse.click(...tap);
      assert.deepEqual(await log(page), ['tap', 'tap', 'close:second:escape', 'tap']);
    }));

  suite.test('overlays over a popup: dialogs and action sheets asked for inside it take the input and give the focus back', ({ browser }) =>
    withDrawer(browser, async (page) => {
      await page.click('#ask');
      await page.waitForSelector('.tvr-modal', WAIT);
      assert.ok(await onTop(page, '.tvr-modal'), 'the dialog is drawn over the drawer');
      await page.waitForFunction(() => document.activeElement?.textContent === '删除', null, WAIT);
      // A click on its text keeps the keys with the dialog.
      await page.click('.tvr-modal-content');
      await page.keyboard.press('Escape');
      await waitForLog(page, 'modal:删除笔记:cancel');
      await page.waitForSelector('.tvr-modal', { state: 'detached', ...WAIT });
      assert.equal(await focusedId(page), 'ask');

      // A second dialog waits its turn; each answer by mouse or Enter, then the focus returns.
      await page.click('#ask');
      await page.evaluate(() => window.fixture.ask('第二个'));
      await page.click('.tvr-modal-button.primary');
      await waitForLog(page, 'modal:删除笔记:confirm');
      await page.waitForFunction(() => document.querySelector('.tvr-modal-title')?.textContent === '第二个', null, WAIT);
      await page.waitForFunction(() => document.activeElement?.textContent === '删除', null, WAIT);
      await page.keyboard.press('Enter');
      await waitForLog(page, 'modal:第二个:confirm');
      await page.waitForSelector('.tvr-modal', { state: 'detached', ...WAIT });
      assert.equal(await focusedId(page), 'ask');

      await page.click('#more');
      await page.waitForSelector('.tvr-sheet', WAIT);
      assert.ok(await onTop(page, '.tvr-sheet'), 'the sheet is drawn over the drawer');
      await page.click('.tvr-sheet-item:has-text("举报")');
      await waitForLog(page, 'sheet:1');
      await page.waitForSelector('.tvr-sheet', { state: 'detached', ...WAIT });
      assert.equal(await focusedId(page), 'more');
      for (const dismiss of [() => page.keyboard.press('Escape'), () => page.mouse.click(10, 10)]) {
        await page.click('#more');
        await page.waitForSelector('.tvr-sheet', WAIT);
        await dismiss();
        await page.waitForSelector('.tvr-sheet', { state: 'detached', ...WAIT });
        assert.equal(await focusedId(page), 'more');
      }

      assert.deepEqual(await log(page), [
        'tap',
        'modal:删除笔记:cancel',
        'modal:删除笔记:confirm',
        'modal:第二个:confirm',
        'sheet:1',
        'sheet:cancel',
        'sheet:cancel',
      ], 'the drawer under them heard no Escape and no backdrop tap');
      await page.keyboard.press('Escape');
      await waitForLog(page, 'close:drawer:escape');
    }));
}
