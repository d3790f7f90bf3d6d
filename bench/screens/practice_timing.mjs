// The practice screen's move, tap and answer-card timing, shared by the Chromium bench (handed
// to page.evaluate) and the real-shell bench (loaded by its bench page), so both engines are
// measured by the same code. The in-page functions use nothing from outside their own body:
// page.evaluate sends them as source text.
import { bigCardPage } from './practice_data.mjs';

export const CARD_TOTAL = 5000;
export const PRACTICE_ROUTE = '#/pages/training_question/index?method=bench&examination_id=1';
// The screen is ready to measure once the current question's options are there.
export const PRACTICE_READY = '.near-slide .option-row';

// Local storage as the client keeps it: text as it is, other values as typed JSON text.
export const typed = (data) => JSON.stringify({ type: typeof data, data });
export const PRACTICE_STORAGE = {
  device_sid_0: '10001sbench_0_0',
  device_no_0: 'abcdef0123456789abcdef0123456789',
  // No auto-next: an answer tap must measure the answer alone.
  training_question_auto_next: typed(false),
};

const NEXT = '.footer-button[data-action="next"]';
// timedClicks arguments, `times` added by the caller: next-question moves, and answer taps,
// each on a fresh question (after a tap the screen moves on, unmeasured).
export const PRACTICE_MOVE = { selector: NEXT };
export const PRACTICE_TAP = { selector: '.option-row[data-letter="B"]', scope: '.near-slide[data-current]', then: NEXT };

// The bench backend's replies to the practice screen: `set` for the question list, pages of a
// card of CARD_TOTAL for the answer card (`formBody` is the request's form-encoded body).
export function practiceReply(set, path, formBody) {
  if (path === '/api/questions/list') return set;
  if (path === '/api/questions/card') return bigCardPage(CARD_TOTAL, Number(new URLSearchParams(formBody || '').get('current_position')) || 1);
  return { error_code: 0 };
}

// In the page: at the start of a frame (from its animation-frame callback), click `selector`
// inside `scope`; `work` is the handlers and Vue's render, `painted` runs until that frame's
// style, layout and paint are done (a task queued now runs only after them). Waiting for the
// following frame instead would add a whole frame interval to every figure. `then`, when
// given, is clicked after each measured click, unmeasured.
// With `phases`, the work before painting is split instead: the event handlers, Vue's render,
// the style recalculation and the layout (both forced right after the render, so the engine
// does each on its own). A layout forced within the frame puts its painting off to a later
// frame, so this series has no painted figure.
export function timedClicks({ selector, times, scope, then, phases = false }) {
  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  const task = () => new Promise((resolve) => setTimeout(resolve, 0));
  return (async () => {
    const work = [];
    const painted = [];
    const split = { handlers: [], render: [], style: [], layout: [] };
    for (let i = 0; i < times; i += 1) {
      await task();
      await frame();
      const root = scope ? document.querySelector(scope) : document;
      const target = root?.querySelector(selector);
      if (!target) break;
      const start = performance.now();
      target.click();
      const handled = performance.now();
      // Vue's render was queued by the click, ahead of this.
      await Promise.resolve();
      const rendered = performance.now();
      work.push(rendered - start);
      if (phases) {
        getComputedStyle(target).color;
        const styled = performance.now();
        void target.offsetHeight;
        split.handlers.push(handled - start);
        split.render.push(rendered - handled);
        split.style.push(styled - rendered);
        split.layout.push(performance.now() - styled);
      }
      await task();
      if (!phases) painted.push(performance.now() - start);
      if (then) {
        document.querySelector(then)?.click();
        // A frame of its own draws it: the next measured frame must hold the next click alone.
        await frame();
      }
    }
    return phases ? { work, phases: split } : { work, painted };
  })();
}

// In the page: open the card, time its first rows, then keep scrolling it to the end until
// every circle is there, keeping the longest task seen meanwhile.
export function pageThroughCard({ total }) {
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

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};
const fmt = (n) => n.toFixed(1);

// The printed figures of timedClicks' result for `times` `clicks`: a series cut short by a
// missing target is a failure, not figures.
export function describeClicks({ work, painted }, times, clicks) {
  if (painted.length < times) throw new Error(`only ${painted.length} of ${times} ${clicks} found their target`);
  return `painted after median ${fmt(quantile(painted, 0.5))} ms (p95 ${fmt(quantile(painted, 0.95))}), `
    + `work median ${fmt(quantile(work, 0.5))} ms (p95 ${fmt(quantile(work, 0.95))})`;
}

// An answer tap beside its reference, the next move of the same run: medians and p95s of
// both until painted, and the tap's share of the move.
export function describeRatio(taps, moves) {
  const pair = (q) => {
    const [tap, move] = [quantile(taps.painted, q), quantile(moves.painted, q)];
    return `${fmt(tap)}/${fmt(move)} ms (${(tap / move).toFixed(2)}×)`;
  };
  return `tap/move median ${pair(0.5)}, p95 ${pair(0.95)}`;
}

// The printed split of a phased timedClicks result: each phase's median and p95, and the
// click whose work was the longest, phase by phase.
export function describePhases({ phases }) {
  const names = Object.keys(phases);
  const totals = phases[names[0]].map((_, i) => names.reduce((sum, name) => sum + phases[name][i], 0));
  const slowest = totals.indexOf(Math.max(...totals));
  const each = names.map((name) => `${name} ${fmt(quantile(phases[name], 0.5))}/${fmt(quantile(phases[name], 0.95))}`).join(', ');
  const worst = names.map((name) => `${name} ${fmt(phases[name][slowest])}`).join(', ');
  return `median/p95 ms: ${each}; the longest (${fmt(totals[slowest])} ms): ${worst}`;
}

// The printed figures of pageThroughCard's result.
export const describeCard = ({ first, cells, elapsed, longest }) => `first rows ${fmt(first)} ms, ${cells} circles after paging for ${fmt(elapsed)} ms, longest task ${fmt(longest)} ms`;
