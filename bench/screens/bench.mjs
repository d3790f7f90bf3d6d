// Render time and scroll frame times of the two longest catalogue screens, in headless
// Chromium at the desktop window size. Prints figures; nothing passes or fails.
import { serveDist, launchChromium, openDesktopPage } from './harness.mjs';
import { bigCategoryReply, bigChapterReply } from './data.mjs';

const RUNS = Number(process.env.BENCH_RUNS || 3);
const SCROLL_FRAMES = 180;
const SIGNED_IN = { device_sid_0: '10001sbench_0_0', device_no_0: 'abcdef0123456789abcdef0123456789' };

const CASES = [
  {
    name: 'category tree',
    route: '/pages/category/index',
    replies: { '/wxcx/categories/menu_v2': bigCategoryReply() },
    rows: '.exam',
    total: 2005,
    scroller: '.pane',
  },
  {
    name: 'chapter list',
    route: '/pages/chapter_menu_list/index?course_id=1&title_name=bench',
    replies: { '/api/chapter_menus/index_v5': bigChapterReply() },
    rows: '.progress-row',
    total: 500,
    scroller: '.tvr-page-body',
  },
];

// In the page: from the route change until the first rows and then all rows are painted,
// with the longest task seen on the way (a task that long is a frozen window).
function renderInPage({ route, rows, api, total }) {
  return new Promise((resolve) => {
    const longTasks = [];
    const observer = new PerformanceObserver((list) => longTasks.push(...list.getEntries().map((e) => e.duration)));
    observer.observe({ type: 'longtask' });
    const start = performance.now();
    let first = NaN;
    location.hash = `#${route}`;
    const poll = () => {
      const count = document.querySelectorAll(rows).length;
      if (count > 0 && Number.isNaN(first)) first = performance.now();
      if (count < total) return requestAnimationFrame(poll);
      // One more frame so that the last rows have been painted.
      return requestAnimationFrame(() => {
        observer.disconnect();
        const now = performance.now();
        const fetched = performance.getEntriesByType('resource').filter((e) => e.name.includes(api)).pop();
        resolve({
          first: first - start,
          all: now - start,
          afterReply: fetched ? now - fetched.responseEnd : NaN,
          count,
          longest: Math.max(0, ...longTasks),
        });
      });
    };
    requestAnimationFrame(poll);
  });
}

// In the page: scroll the list a few pixels each frame and note every frame's duration.
function scrollInPage({ scroller, frames }) {
  const el = document.querySelector(scroller);
  return new Promise((resolve) => {
    const step = Math.max(4, (el.scrollHeight - el.clientHeight) / frames);
    const gaps = [];
    let last = performance.now();
    let n = 0;
    const tick = (now) => {
      gaps.push(now - last);
      last = now;
      el.scrollTop += step;
      if (++n < frames) requestAnimationFrame(tick);
      else resolve(gaps.slice(1));
    };
    requestAnimationFrame(tick);
  });
}

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};
const fmt = (n) => n.toFixed(1);

// One measured run in a browser of its own, so that a run that fails (a crashed or
// killed browser on a busy machine) is reported and the others still count.
async function measure(item) {
  const browser = await launchChromium();
  try {
    const { page } = await openDesktopPage(browser, {
      storage: SIGNED_IN,
      handler: (path) => item.replies[path] ?? { error_code: 0 },
    });
    // Start from a light page so the route change measures only the screen.
    await page.goto(`${site.url}/#/pages/mine_not_here/index`);
    await page.waitForTimeout(800);
    const render = await page.evaluate(renderInPage, { route: item.route, rows: item.rows, api: Object.keys(item.replies)[0], total: item.total });
    await page.waitForTimeout(300);
    const gaps = await page.evaluate(scrollInPage, { scroller: item.scroller, frames: SCROLL_FRAMES });
    return `first rows ${fmt(render.first)} ms, all ${render.count} rows ${fmt(render.all)} ms after the route change `
      + `(${fmt(render.afterReply)} ms after the answer), longest task ${fmt(render.longest)} ms; `
      + `scroll frames median ${fmt(quantile(gaps, 0.5))} ms, p95 ${fmt(quantile(gaps, 0.95))} ms, max ${fmt(Math.max(...gaps))} ms`;
  } finally {
    await browser.close().catch(() => {});
  }
}

const site = await serveDist();
try {
  for (const item of CASES) {
    console.log(`${item.name} (${item.total} rows)`);
    for (let run = 1; run <= RUNS; run += 1) {
      const line = await measure(item).catch((err) => `failed: ${String(err?.message || err).split('\n')[0]}`);
      console.log(`  run ${run}: ${line}`);
    }
  }
} finally {
  await site.close();
}
