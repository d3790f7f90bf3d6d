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

// In the page: click `selector` inside the shown slide (or the footer) and time until the
// next frame has been painted (a task queued from the frame's callback runs after the paint).
function timedClicks({ selector, times, scope }) {
  const untilPainted = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  return (async () => {
    const gaps = [];
    for (let i = 0; i < times; i += 1) {
      await untilPainted();
      const root = scope ? document.querySelector(scope) : document;
      const target = root?.querySelector(selector);
      if (!target) break;
      const start = performance.now();
      target.click();
      await untilPainted();
      gaps.push(performance.now() - start);
    }
    return gaps;
  })();
}

async function heapUsed(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('HeapProfiler.collectGarbage');
  const { metrics } = await cdp.send('Performance.getMetrics').catch(async () => {
    await cdp.send('Performance.enable');
    return cdp.send('Performance.getMetrics');
  });
  return metrics.find((m) => m.name === 'JSHeapUsedSize')?.value || 0;
}

async function openSet(browser, site, count) {
  const set = bigQuestionSet(count);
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
  const taps = [];
  for (let i = 0; i < MOVES / 2; i += 1) {
    const [gap] = await page.evaluate(timedClicks, { selector: '.option-row[data-letter="B"]', times: 1, scope: '.near-slide[data-current]' });
    if (gap !== undefined) taps.push(gap);
    await page.locator('.footer-button[data-action="next"]').click();
  }
  const heap = await heapUsed(page);
  return `next move median ${fmt(quantile(moves, 0.5))} ms (p95 ${fmt(quantile(moves, 0.95))}), `
    + `answer tap median ${fmt(quantile(taps, 0.5))} ms (p95 ${fmt(quantile(taps, 0.95))}), JS heap ${fmt(heap / 1048576)} MB`;
}

// In the page: open the card, time its first rows, then scroll it to the end page after page
// and keep the longest task seen meanwhile.
function pageThroughCard({ pages }) {
  return new Promise((resolve) => {
    const longTasks = [];
    const observer = new PerformanceObserver((list) => longTasks.push(...list.getEntries().map((e) => e.duration)));
    observer.observe({ type: 'longtask' });
    const start = performance.now();
    document.querySelector('.footer-button[data-action="card"]').click();
    let first = NaN;
    let scrolled = 0;
    const step = () => {
      const cells = document.querySelectorAll('.answer-card__cell[data-position]');
      if (cells.length && Number.isNaN(first)) first = performance.now() - start;
      const list = cells[0]?.closest('.answer-card__list');
      if (list && scrolled < pages && list.scrollTop + list.clientHeight < list.scrollHeight - 1) {
        list.scrollTop = list.scrollHeight;
        scrolled += 1;
      } else if (list && scrolled >= pages) {
        observer.disconnect();
        resolve({ first, cells: cells.length, longest: Math.max(0, ...longTasks), elapsed: performance.now() - start });
        return;
      }
      if (performance.now() - start > 60000) {
        observer.disconnect();
        resolve({ first, cells: cells.length, longest: Math.max(0, ...longTasks), elapsed: NaN });
        return;
      }
      requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  });
}

async function measureCard(browser, site) {
  const page = await openSet(browser, site, 200);
  const result = await page.evaluate(pageThroughCard, { pages: 49 });
  return `first rows ${fmt(result.first)} ms, ${result.cells} circles after paging, longest task ${fmt(result.longest)} ms`;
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

const site = await serveDist();
try {
  for (const count of [200, 1000]) {
    console.log(`practice screen, ${count} loaded questions: ${await inBrowser((b) => measureMoves(b, site, count))}`);
  }
  console.log(`answer card of ${CARD_TOTAL} questions: ${await inBrowser((b) => measureCard(b, site))}`);
} finally {
  await site.close();
}
