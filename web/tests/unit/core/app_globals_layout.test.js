// @vitest-environment jsdom
import { describe, it, expect, beforeEach, vi } from 'vitest';

vi.mock('@/runtime', () => import('./fake_runtime.js'));

let runtime;
let globals;

beforeEach(async () => {
  vi.resetModules();
  vi.clearAllMocks();
  runtime = await import('@/runtime');
  globals = await import('../../../core/app_globals.js');
});

describe('application globals', () => {
  it('before launch the safe accessor gives the defaults', () => {
    expect(globals.getAppGlobals()).toEqual({ navHeight: 64, navTop: 44, rate: 1, windowHeight: 667, is_high_version: true });
  });

  it('launch in a desktop window: navTop 44, navHeight 120, rate = width / 375', () => {
    runtime.getWindowInfo.mockReturnValue({ windowWidth: 1500, windowHeight: 900, statusBarHeight: 0 });
    globals.launchApp();
    expect(globals.getAppGlobals()).toMatchObject({ navTop: 44, navHeight: 120, rate: 4, windowHeight: 900 });
  });

  it.each([
    [{}, { navTop: 44, navHeight: 20 + 32 + 48, rate: 1, windowHeight: 667 }],
    [{ statusBarHeight: 30, windowWidth: 750, windowHeight: 1000 }, { navTop: 54, navHeight: 30 + 32 + 48, rate: 2, windowHeight: 1000 }],
    [{ safeAreaInsets: { top: 0 }, windowWidth: 375 }, { navTop: 44, navHeight: 120, rate: 1, windowHeight: 667 }],
  ])('header metrics for window information %j', (info, expected) => {
    expect(globals.computeHeaderMetrics(info)).toEqual(expected);
  });

  it('falls back and logs "applyStatusHeight failed" when the window cannot be measured', () => {
    vi.spyOn(console, 'log').mockImplementation(() => {});
    runtime.getWindowInfo.mockImplementation(() => { throw new Error('no window'); });
    globals.launchApp();
    expect(console.log).toHaveBeenCalledWith('applyStatusHeight failed', expect.any(Error));
    expect(globals.getAppGlobals()).toMatchObject({ navHeight: 64, navTop: 44, rate: 1, windowHeight: 667 });
    runtime.getWindowInfo.mockReset();
  });

  it('carries values written before launch into the live record and fills missing ones', () => {
    globals.getAppGlobals().is_high_version = false;
    runtime.getWindowInfo.mockReturnValue({ windowWidth: 375, windowHeight: 700 });
    const live = globals.launchApp();
    expect(globals.getAppGlobals()).toBe(live);
    expect(live.is_high_version).toBe(false);
    delete live.is_high_version;
    expect(globals.getAppGlobals().is_high_version).toBe(true);
  });

  it('feeds window resizes to the top page\'s onResize', () => {
    globals.launchApp();
    const [listener] = runtime.onWindowResize.mock.calls[0];
    const onResize = vi.fn();
    runtime.getCurrentPages.mockReturnValue([{ $vm: {} }, { $vm: { onResize } }]);
    const size = { size: { windowWidth: 1000, windowHeight: 700 } };
    listener(size);
    expect(onResize).toHaveBeenCalledWith(size);
    runtime.getCurrentPages.mockReturnValue([]);
    expect(() => listener(size)).not.toThrow();
  });
});

describe('desktop layout threshold', () => {
  it.each([
    [{ windowWidth: 960 }, true],
    [{ windowWidth: 959 }, false],
    [{ windowWidth: 0, screenWidth: 1440 }, true],
    [{}, false],
  ])('window information %j uses the desktop layout: %j', async (info, expected) => {
    const { isDesktopLayout } = await import('../../../core/layout.js');
    expect(isDesktopLayout(info)).toBe(expected);
  });
});
