// The bench page inside the real shell, loaded before the client's entry: asks the bench
// backend for its round's plan, seeds the client's storage and address from it, then measures
// once the client is there and posts the figures to the bench backend through the shell's
// proxy. Moves, taps and the card are measured with the Chromium bench's code.
import { PRACTICE_MOVE, PRACTICE_READY, PRACTICE_TAP, pageThroughCard, timedClicks } from '../screens/practice_timing.mjs';
import { longSession } from './long_session.mjs';

const proxy = document.querySelector('meta[name="tvr-bench-proxy"]').content;

// Synchronous, so that the storage and the address are in place before the client starts.
function planNow() {
  const request = new XMLHttpRequest();
  request.open('POST', `${proxy}/api/bench/plan`, false);
  request.setRequestHeader('Content-Type', 'application/json');
  request.send('{}');
  return JSON.parse(request.responseText);
}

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

// The round the bench backend asks for: moves and taps, the answer card, or a long session.
async function measure({ kind, moves, total, session }) {
  if (kind === 'session') return { session: await longSession(session, post) };
  await until(() => document.querySelector(PRACTICE_READY), 120000);
  if (kind === 'card') return { card: await pageThroughCard({ total }) };
  const moved = await timedClicks({ ...PRACTICE_MOVE, times: moves });
  const tapped = await timedClicks({ ...PRACTICE_TAP, times: moves });
  const phased = await timedClicks({ ...PRACTICE_TAP, times: moves / 2, phases: true });
  return { moves: moved, taps: tapped, phased };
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

const plan = planNow();
for (const [key, value] of Object.entries(plan.storage || {})) localStorage.setItem(key, value);
if (plan.route) history.replaceState(null, '', plan.route);

// Not awaited at the top level: the client's entry must start now, not after the figures.
(async () => {
  let figures;
  try {
    figures = await measure(plan);
  } catch (error) {
    figures = { error: String(error?.message || error) };
  }
  await post('figures', { ...figures, engine: engineTiming() });
})();
