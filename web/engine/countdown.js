// The mock exam's clock. The time left is kept as a deadline on a monotonic clock rather
// than counted down tick by tick: timers of a hidden window are throttled and a sleeping
// machine does not tick, so counting ticks would show more time than the attempt has.
// The monotonic clock itself stands still while the machine sleeps, so the time gone is the
// larger of what it and the wall clock measured: a wall clock set back adds no time, and
// sleep is counted. The display is refreshed every second and whenever the window becomes
// visible again.
export const TICK_MS = 1000;
export const ZERO_TEXT = '00:00:00';

const pad = (value) => String(value).padStart(2, '0');

// Hours are not capped at two digits: a long paper may show 100:00:00.
export function formatCountdown(seconds) {
  const total = Math.trunc(Number(seconds));
  if (!(total >= 0)) return ZERO_TEXT;
  return [Math.floor(total / 3600), Math.floor((total % 3600) / 60), total % 60].map(pad).join(':');
}

// `publish({ countdownTime, totalSeconds })` redraws. One countdown runs at a time: a new
// `start` replaces the running one. At zero it stops and shows "00:00:00"; nothing else
// happens (the backend keeps its own limit).
export function createCountdown(services, publish) {
  const now = services.now || (() => performance.now());
  const wallNow = services.wallNow || (() => Date.now());
  const setTimer = services.setInterval || globalThis.setInterval.bind(globalThis);
  const clearTimer = services.clearInterval || globalThis.clearInterval.bind(globalThis);
  const doc = services.document === undefined ? globalThis.document : services.document;
  let started = { mono: 0, wall: 0 };
  let allowedMs = 0;
  let timer = null;
  const leftMs = () => allowedMs - Math.max(now() - started.mono, wallNow() - started.wall);

  const onVisibility = () => {
    if (doc.visibilityState !== 'hidden') refresh();
  };

  function stop() {
    if (timer !== null) clearTimer(timer);
    timer = null;
    doc?.removeEventListener('visibilitychange', onVisibility);
  }

  // Rounded, so a tick that fires a little early or late still shows the right second.
  function refresh() {
    const seconds = Math.round(leftMs() / TICK_MS);
    if (seconds < 0) {
      stop();
      publish({ countdownTime: ZERO_TEXT, totalSeconds: 0 });
      return;
    }
    publish({ countdownTime: formatCountdown(seconds), totalSeconds: seconds });
  }

  function start(seconds) {
    stop();
    started = { mono: now(), wall: wallNow() };
    allowedMs = Math.trunc(Number(seconds)) * TICK_MS;
    refresh();
    if (leftMs() < 0) return;
    timer = setTimer(refresh, TICK_MS);
    doc?.addEventListener('visibilitychange', onVisibility);
  }

  return { start, stop, refresh, get running() { return timer !== null; } };
}
