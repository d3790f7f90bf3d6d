// The popup layer's modal behaviour and the answer card's paging in a real browser, on a
// small client of their own (./popups_fixture).
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { buildClient, openPage, serveDir } from './harness.mjs';

const FIXTURE = fileURLToPath(new URL('./popups_fixture/', import.meta.url));
const WAIT = { timeout: 10000 };

const log = (page) => page.evaluate(() => window.log);
const focusedId = (page) => page.evaluate(() => document.activeElement?.id || document.activeElement?.className || '');
const modalLabels = (page) => page.evaluate(() => [...document.querySelectorAll('dialog')].filter((d) => d.matches(':modal')).map((d) => d.ariaLabel));
const bodyOverflow = (page) => page.evaluate(() => [document.documentElement.style.overflow, document.querySelector('.page-body').style.overflow]);

export default function register(suite) {
  let served;
  const fixtureUrl = () => {
    served ??= (async () => {
      const built = await buildClient(FIXTURE);
      const server = await serveDir(built.outDir);
      suite.after(async () => {
        await server.close();
        await built.remove();
      });
      return server.url;
    })();
    return served;
  };

  async function withFixture(browser, fn) {
    const opened = await openPage(browser, `${await fixtureUrl()}/`, { viewport: { width: 800, height: 600 } });
    try {
      await opened.page.waitForSelector('#opener');
      await fn(opened.page);
      assert.deepEqual(opened.errors, [], 'no page errors');
    } finally {
      await opened.close();
    }
  }

  suite.test('popup layer: focus goes in and comes back, Escape and the backdrop close the top one, the page stays put', ({ browser }) =>
    withFixture(browser, async (page) => {
      await page.click('#opener');
      await page.waitForFunction(() => document.querySelector('dialog[aria-label="first"]').matches(':modal'), null, WAIT);
      assert.equal(await focusedId(page), 'popup-layer__panel', 'without a data-autofocus element the panel takes the focus');
      assert.deepEqual(await bodyOverflow(page), ['hidden', 'hidden']);

      // The page behind neither scrolls nor hears the keys.
      await page.mouse.move(20, 20);
      await page.mouse.wheel(0, 600);
      await page.keyboard.press('x');
      assert.equal(await page.evaluate(() => document.querySelector('.page-body').scrollTop), 0);
      assert.deepEqual(await log(page), []);

      // A second layer stacks on top and takes the focus and the keys.
      await page.click('#open-second');
      await page.waitForFunction(() => document.activeElement?.id === 'second-input', null, WAIT);
      assert.deepEqual(await modalLabels(page), ['first', 'second']);
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => !document.querySelector('dialog[aria-label="second"]').open, null, WAIT);
      assert.deepEqual(await log(page), ['close:second:escape']);
      assert.deepEqual(await modalLabels(page), ['first']);
      assert.equal(await focusedId(page), 'open-second');
      assert.deepEqual(await bodyOverflow(page), ['hidden', 'hidden'], 'still locked under the first layer');

      // A drag that starts in the panel and ends on the backdrop is not a tap on it.
      const panel = await page.locator('dialog[aria-label="first"] .popup-layer__panel').boundingBox();
      await page.mouse.move(panel.x + 5, panel.y + 5);
      await page.mouse.down();
      await page.mouse.move(10, 10);
      await page.mouse.up();
      assert.deepEqual(await modalLabels(page), ['first']);

      await page.mouse.click(10, 10);
      await page.waitForFunction(() => !document.querySelector('dialog[aria-label="first"]').open, null, WAIT);
      assert.deepEqual((await log(page)).slice(1), ['close:first:backdrop']);
      assert.equal(await focusedId(page), 'opener');
      assert.deepEqual(await bodyOverflow(page), ['', '']);
      await page.keyboard.press('k');
      assert.deepEqual((await log(page)).slice(-1), ['page-key:k']);
    }));

  suite.test('popup layer: a popup on a covered page steps aside and comes back with it', ({ browser }) =>
    withFixture(browser, async (page) => {
      await page.click('#opener');
      await page.waitForFunction(() => document.querySelector('dialog:modal'), null, WAIT);
      await page.evaluate(() => {
        document.querySelector('#first-inner').focus();
        window.fixture.entry.visible = false;
      });
      await page.waitForFunction(() => !document.querySelector('dialog:modal'), null, WAIT);
      assert.deepEqual(await bodyOverflow(page), ['', '']);
      assert.notEqual(await focusedId(page), 'opener', 'the focus is not pulled back onto the covered page');
      await page.evaluate(() => {
        window.fixture.entry.visible = true;
      });
      await page.waitForFunction(() => document.querySelector('dialog[aria-label="first"]').matches(':modal'), null, WAIT);
      assert.deepEqual(await log(page), [], 'hiding with the page is no close');
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => !document.querySelector('dialog:modal'), null, WAIT);
      assert.equal(await focusedId(page), 'opener', 'closing for good returns the focus to where it was before the first opening');
    }));

  suite.test('answer card: pages a 5,000-question set both ways without repeats, keeping the view when entries go in front', ({ browser }) =>
    withFixture(browser, async (page) => {
      await page.evaluate(() => window.fixture.openCard(201));
      await page.waitForSelector('.answer-card__cell[data-position="300"]', WAIT);
      const list = page.locator('.answer-card__list');
      const cellOffset = () => page.evaluate(() => {
        const box = document.querySelector('.answer-card__list').getBoundingClientRect();
        return document.querySelector('[data-position="201"]').getBoundingClientRect().top - box.top;
      });
      const before = await cellOffset();

      // Three small wheel flicks at the top ask for the earlier page once.
      const box = await list.boundingBox();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      for (const delta of [-8, -8, -8]) await page.mouse.wheel(0, delta);
      await page.waitForSelector('.answer-card__cell[data-position="101"]', WAIT);
      await page.waitForFunction(() => !window.fixture.card.triggered, null, WAIT);
      const after = await cellOffset();
      assert.ok(Math.abs(after - before) <= 1, `the shown entries stay where they were (${before} → ${after})`);
      assert.deepEqual((await log(page)).filter((line) => line.startsWith('card:')), ['card:201', 'card:200']);

      // Scrolling to the end again and again reaches the last question and stops there.
      await page.evaluate(async () => {
        const el = document.querySelector('.answer-card__list');
        const card = window.fixture.card;
        const deadline = Date.now() + 60000;
        while (card.hasNext && Date.now() < deadline) {
          const count = card.entries.length;
          el.scrollTop = el.scrollHeight;
          while ((card.entries.length === count && card.hasNext) || card.triggered) {
            if (Date.now() > deadline) return;
            await new Promise((resolve) => requestAnimationFrame(resolve));
          }
        }
      });
      // Upwards to the first page through the scroll-to-top rule.
      await list.evaluate((el) => {
        el.scrollTop = 100;
        el.dispatchEvent(new Event('scroll'));
        el.scrollTop = 0;
      });
      await page.waitForSelector('.answer-card__cell[data-position="1"]', WAIT);
      await page.waitForFunction(() => !window.fixture.card.triggered, null, WAIT);

      const positions = await page.$$eval('.answer-card__cell', (cells) => cells.map((cell) => Number(cell.dataset.position)));
      assert.equal(positions.length, 5000);
      assert.deepEqual(positions, Array.from({ length: 5000 }, (_, i) => i + 1));
      const requests = (await log(page)).filter((line) => line.startsWith('card:'));
      assert.equal(new Set(requests).size, requests.length, 'no page asked for twice');
      assert.equal(await page.evaluate(() => window.fixture.card.hasPrevious), false);
      // The first page's reply says more follow; at the end the next position is past the set and nothing is asked.
      await list.evaluate((el) => {
        el.scrollTop = el.scrollHeight;
      });
      await page.waitForFunction(() => !window.fixture.card.hasNext, null, WAIT);
      assert.equal((await log(page)).filter((line) => line.startsWith('card:')).length, requests.length);

      // A tap on a circle closes the card.
      await page.locator('.answer-card__cell[data-position="3"]').click();
      await page.waitForFunction(() => !document.querySelector('dialog:modal'), null, WAIT);
    }));
}
