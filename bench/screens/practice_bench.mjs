// Practice screen figures in headless Chromium at the desktop window size: a next-question move
// and an answer tap until the frame is painted, with 200 and with 1,000 loaded questions, the JS
// heap, and the answer card of a 5,000-question set. Prints figures; nothing passes or fails.
import { serveDist, launchChromium, openDesktopPage } from './harness.mjs';
import { bigCardPage, bigQuestionSet } from './practice_data.mjs';

const MOVES = Number(process.env.BENCH_MOVES || 40);
const CARD_TOTAL = 5000;
const typed = (data) => ({ type: typeof data, data });
const STORAGE = {
  device_sid_0: '10001sbench_0_0',
  device_no_0: 'abcdef0123456789abcdef0123456789',
  // No auto-next: an answer tap must measure the answer alone.
  training_question_auto_next: typed(false),
};

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};
const fmt = (n) => n.toFixed(1);

// In the page: at the start of a frame (from its animation-frame callback), click `selector`
// inside `scope`; `work` is the handlers and Vue's render, `painted` runs until that frame's
// style, layout and paint are done (a task queued now runs only after them). Waiting for the
// following frame instead would add a whole frame interval to every figure.
function timedClicks({ selector, times, scope }) {
  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  const task = () => new Promise((resolve) => setTimeout(resolve, 0));
  return (async () => {
    const work = [];
    const painted = [];
    for (let i = 0; i < times; i += 1) {
      await task();
      await frame();
      const root = scope ? document.querySelector(scope) : document;
      const target = root?.querySelector(selector);
      if (!target) break;
      const start = performance.now();
      target.click();
      // Vue's render was queued by the click, ahead of this.
      await Promise.resolve();
      work.push(performance.now() - start);
      await task();
      painted.push(performance.now() - start);
    }
    return { work, painted };
  })();
}

async function heapUsed(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('HeapProfiler.collectGarbage');
  await cdp.send('Performance.enable');
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'JSHeapUsedSize')?.value || 0;
}

async function openSet(browser, site, count, total = count) {
  const set = bigQuestionSet(count, total);
  const { page } = await openDesktopPage(browser, {
    storage: STORAGE,
    handler: (path, request) => {
      if (path === '/api/questions/list') return set;
      if (path === '/api/questions/card') return bigCardPage(CARD_TOTAL, Number(new URLSearchParams(request.postData() || '').get('current_position')) || 1);
      return { error_code: 0 };
    },
  });
  await page.goto(`${site.url}/#/pages/training_question/index?method=bench&examination_id=1`);
  await page.locator('.near-slide .option-row').first().waitFor({ timeout: 60000 });
  return page;
}

async function measureMoves(browser, site, count) {
  const page = await openSet(browser, site, count);
  const moves = await page.evaluate(timedClicks, { selector: '.footer-button[data-action="next"]', times: MOVES });
  // Answer taps, each on a fresh question: tap, then move on unmeasured.
  const taps = { work: [], painted: [] };
  for (let i = 0; i < MOVES / 2; i += 1) {
    const tap = await page.evaluate(timedClicks, { selector: '.option-row[data-letter="B"]', times: 1, scope: '.near-slide[data-current]' });
    taps.work.push(...tap.work);
    taps.painted.push(...tap.painted);
    await page.locator('.footer-button[data-action="next"]').click();
  }
  const heap = await heapUsed(page);
  const figures = ({ work, painted }) => `painted after median ${fmt(quantile(painted, 0.5))} ms (p95 ${fmt(quantile(painted, 0.95))}), `
    + `work median ${fmt(quantile(work, 0.5))} ms (p95 ${fmt(quantile(work, 0.95))})`;
  return `next move: ${figures(moves)}; answer tap: ${figures(taps)}; JS heap ${fmt(heap / 1048576)} MB`;
}

// In the page: open the card, time its first rows, then keep scrolling it to the end until
// every circle is there, keeping the longest task seen meanwhile.
function pageThroughCard({ total }) {
  return new Promise((resolve) => {
    const longTasks = [];
    const observer = new PerformanceObserver((list) => longTasks.push(...list.getEntries().map((e) => e.duration)));
    observer.observe({ type: 'longtask' });
    const start = performance.now();
    document.querySelector('.footer-button[data-action="card"]').click();
    let first = NaN;
    const finish = (cells) => {
      observer.disconnect();
      resolve({ first, cells, longest: Math.max(0, ...longTasks), elapsed: performance.now() - start });
    };
    const step = () => {
      const cells = document.querySelectorAll('.answer-card__cell');
      if (cells.length && Number.isNaN(first)) first = performance.now() - start;
      if (cells.length >= total || performance.now() - start > 120000) {
        finish(cells.length);
        return;
      }
      // A reader scrolls: away from the end and back to it, so the list sees it arrive again.
      const list = document.querySelector('.answer-card__list');
      if (list) {
        const end = list.scrollHeight - list.clientHeight;
        list.scrollTop = list.scrollTop >= end - 1 ? Math.max(0, end - 300) : end;
      }
      requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  });
}

async function measureCard(browser, site) {
  const page = await openSet(browser, site, 200, CARD_TOTAL);
  const result = await page.evaluate(pageThroughCard, { total: CARD_TOTAL });
  return `first rows ${fmt(result.first)} ms, ${result.cells} circles after paging for ${fmt(result.elapsed)} ms, longest task ${fmt(result.longest)} ms`;
}

async function inBrowser(body) {
  const browser = await launchChromium();
  try {
    return await body(browser);
  } catch (err) {
    return `failed: ${String(err?.message || err).split('\n')[0]}`;
  } finally {
    await browser.close().catch(() => {});
  }
}

// BENCH_DIST serves another build (e.g. a copy taken before a change) for back-to-back figures.
const site = await serveDist(process.env.BENCH_DIST || undefined);
try {
  for (const count of [200, 1000]) {
    console.log(`practice screen, ${count} loaded questions: ${await inBrowser((b) => measureMoves(b, site, count))}`);
  }
  console.log(`answer card of ${CARD_TOTAL} questions: ${await inBrowser((b) => measureCard(b, site))}`);
} finally {
  await site.close();
}
