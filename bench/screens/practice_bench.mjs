// Practice screen figures in headless Chromium at the desktop window size: a next-question move
// and an answer tap until the frame is painted, with 200 and with 1,000 loaded questions, the JS
// heap, and the answer card of a 5,000-question set. Prints figures; nothing passes or fails.
import { serveDist, launchChromium, openDesktopPage } from './harness.mjs';
import { bigQuestionSet } from './practice_data.mjs';
import {
  CARD_TOTAL, PRACTICE_MOVE, PRACTICE_READY, PRACTICE_ROUTE, PRACTICE_STORAGE, PRACTICE_TAP,
  describeCard, describeClicks, describeRatio, pageThroughCard, practiceReply, timedClicks,
} from './practice_timing.mjs';

// As many taps as moves, each many enough that a p95 is not simply the slowest one.
const MOVES = Number(process.env.BENCH_MOVES || 60);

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
    storage: PRACTICE_STORAGE,
    handler: (path, request) => practiceReply(set, path, request.postData()),
  });
  await page.goto(`${site.url}/${PRACTICE_ROUTE}`);
  await page.locator(PRACTICE_READY).first().waitFor({ timeout: 60000 });
  return page;
}

async function measureMoves(browser, site, count) {
  const page = await openSet(browser, site, count);
  const moves = await page.evaluate(timedClicks, { ...PRACTICE_MOVE, times: MOVES });
  const taps = await page.evaluate(timedClicks, { ...PRACTICE_TAP, times: MOVES });
  const heap = await heapUsed(page);
  return `next move: ${describeClicks(moves, MOVES, 'moves')}; answer tap: ${describeClicks(taps, MOVES, 'taps')}; ${describeRatio(taps, moves)}; JS heap ${(heap / 1048576).toFixed(1)} MB`;
}

async function measureCard(browser, site) {
  const page = await openSet(browser, site, 200, CARD_TOTAL);
  return describeCard(await page.evaluate(pageThroughCard, { total: CARD_TOTAL }));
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
