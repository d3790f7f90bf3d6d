// The bench page inside the real shell, loaded before the client's entry: seeds the client's
// storage and opens the practice screen, then measures it with the Chromium bench's code once
// the screen is ready, and posts the figures to the bench backend through the shell's proxy.
import {
  PRACTICE_MOVE, PRACTICE_READY, PRACTICE_ROUTE, PRACTICE_STORAGE, PRACTICE_TAP, pageThroughCard, timedClicks,
} from '../screens/practice_timing.mjs';

const proxy = document.querySelector('meta[name="tvr-bench-proxy"]').content;

for (const [key, value] of Object.entries(PRACTICE_STORAGE)) localStorage.setItem(key, value);
history.replaceState(null, '', PRACTICE_ROUTE);

async function post(path, body = {}) {
  const reply = await fetch(`${proxy}/api/bench/${path}`, {
    method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body),
  });
  return reply.json();
}

function until(check, timeoutMs) {
  const deadline = performance.now() + timeoutMs;
  return new Promise((resolve, reject) => {
    const poll = () => {
      if (check()) resolve();
      else if (performance.now() > deadline) reject(new Error(`the practice screen was not ready after ${timeoutMs / 1000} s`));
      else setTimeout(poll, 50);
    };
    poll();
  });
}

// The round the bench backend asks for: moves and taps, or the answer card.
async function measure({ kind, moves, total }) {
  await until(() => document.querySelector(PRACTICE_READY), 120000);
  if (kind === 'card') return { card: await pageThroughCard({ total }) };
  const moved = await timedClicks({ ...PRACTICE_MOVE, times: moves });
  const tapped = await timedClicks({ ...PRACTICE_TAP, times: moves / 2 });
  return { moves: moved, taps: tapped };
}

// What the engine can time: performance entry types, and the step of its clock (every figure
// is a whole number of steps), the shortest of a few, as the page may be held up meanwhile.
function engineTiming() {
  let last = performance.now();
  let timerStep = Infinity;
  for (let ticks = 0; ticks < 5;) {
    const now = performance.now();
    if (now !== last) {
      timerStep = Math.min(timerStep, now - last);
      last = now;
      ticks += 1;
    }
  }
  return { entryTypes: PerformanceObserver.supportedEntryTypes, timerStep };
}

// Not awaited at the top level: the client's entry must start now, not after the figures.
(async () => {
  let figures;
  try {
    figures = await measure(await post('plan'));
  } catch (error) {
    figures = { error: String(error?.message || error) };
  }
  await post('figures', { ...figures, engine: engineTiming() });
})();
