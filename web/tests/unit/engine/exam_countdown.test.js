import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createCountdown, formatCountdown } from '../../../engine/countdown.js';

describe('formatCountdown', () => {
  it.each([
    [3725, '01:02:05'],
    [59, '00:00:59'],
    [0, '00:00:00'],
    [-1, '00:00:00'],
    [360000, '100:00:00'],
    ['90', '00:01:30'],
    [Number.NaN, '00:00:00'],
  ])('%s seconds → %s', (seconds, text) => {
    expect(formatCountdown(seconds)).toBe(text);
  });
});

// Fake monotonic and wall clocks that the fake timers drive, and that a test can jump
// without any timer firing (a throttled hidden window, a sleeping machine, a clock set back).
describe('createCountdown', () => {
  let clock;
  let wall;
  let page;
  let shown;
  let countdown;

  beforeEach(() => {
    vi.useFakeTimers();
    clock = 0;
    wall = 0;
    page = Object.assign(new EventTarget(), { visibilityState: 'visible' });
    shown = [];
    countdown = createCountdown({
      now: () => clock + vi.getMockedSystemTime().getTime(),
      wallNow: () => wall + clock + vi.getMockedSystemTime().getTime(),
      document: page,
    }, (patch) => shown.push(patch.countdownTime));
  });
  afterEach(() => {
    countdown.stop();
    vi.useRealTimers();
  });

  const last = () => shown[shown.length - 1];

  it('shows the time at once and one second less every second', () => {
    countdown.start(3725);
    expect(last()).toBe('01:02:05');
    vi.advanceTimersByTime(1000);
    expect(last()).toBe('01:02:04');
    vi.advanceTimersByTime(60_000);
    expect(last()).toBe('01:01:04');
  });

  it('a restart replaces the running countdown: one timer, the new time', () => {
    countdown.start(3725);
    vi.advanceTimersByTime(3000);
    countdown.start(100);
    expect(last()).toBe('00:01:40');
    expect(vi.getTimerCount()).toBe(1);
    shown.length = 0;
    vi.advanceTimersByTime(1000);
    expect(shown).toEqual(['00:01:39']);
  });

  it('stops at zero showing 00:00:00, and a negative start shows 00:00:00 without a timer', () => {
    countdown.start(2);
    vi.advanceTimersByTime(10_000);
    expect(shown.slice(-2)).toEqual(['00:00:00', '00:00:00']);
    expect(countdown.running).toBe(false);
    expect(vi.getTimerCount()).toBe(0);

    countdown.start(-30);
    expect(last()).toBe('00:00:00');
    expect(vi.getTimerCount()).toBe(0);
  });

  it('after the clock jumps, the next tick shows the real time left, not one second less', () => {
    countdown.start(3600);
    clock += 25 * 60_000;
    vi.advanceTimersByTime(1000);
    expect(last()).toBe('00:34:59');
  });

  it('counts the time the machine slept, which the monotonic clock does not, but no wall clock set back', () => {
    countdown.start(3600);
    wall += 40 * 60_000;
    vi.advanceTimersByTime(1000);
    expect(last()).toBe('00:19:59');
    wall -= 3 * 3600_000;
    vi.advanceTimersByTime(1000);
    expect(last()).toBe('00:59:58');
  });

  it('shows the real time left as soon as the window becomes visible again', () => {
    countdown.start(3600);
    page.visibilityState = 'hidden';
    clock += 10 * 60_000;
    page.dispatchEvent(new Event('visibilitychange'));
    expect(last()).toBe('01:00:00');
    page.visibilityState = 'visible';
    page.dispatchEvent(new Event('visibilitychange'));
    expect(last()).toBe('00:50:00');

    clock += 2 * 3600_000;
    page.dispatchEvent(new Event('visibilitychange'));
    expect(last()).toBe('00:00:00');
    expect(countdown.running).toBe(false);
  });

  it('a stopped countdown no longer listens for visibility', () => {
    countdown.start(3600);
    countdown.stop();
    shown.length = 0;
    page.dispatchEvent(new Event('visibilitychange'));
    vi.advanceTimersByTime(5000);
    expect(shown).toEqual([]);
  });
});
