// @vitest-environment jsdom
import { describe, it, expect, beforeEach, vi } from 'vitest';

vi.mock('@/runtime', () => import('./fake_runtime.js'));

let runtime;
let update;
let version;
let storage;

beforeEach(async () => {
  vi.resetModules();
  vi.clearAllMocks();
  localStorage.clear();
  runtime = await import('@/runtime');
  update = await import('../../../core/update.js');
  version = await import('../../../core/version.js');
  storage = await import('../../../core/storage.js');
});

describe('version comparison', () => {
  it.each([
    ['1.10', '1.9', 1],
    ['1.9', '1.10', -1],
    ['1.0', '1.0.0', 0],
    ['1.a', '1.0', 0],
    ['2', '1.99.99', 1],
    ['1.0.1', '1.0', 1],
    ['', '0', 0],
  ])('%j vs %j gives %i', (a, b, expected) => {
    expect(version.compareVersions(a, b)).toBe(expected);
  });
});

describe('version information', () => {
  it('without a package record reports the build', () => {
    expect(version.getVersionInfoSync()).toEqual({
      versionName: '1.0.0', versionCode: 1, platform: 'mac',
      nativeVersionName: '1.0.0', nativeVersionCode: 1, widgetVersionName: '', widgetVersionCode: 0,
    });
  });

  it.each([
    [{ versionCode: 5, versionName: '1.2.0' }, '1.2.0', 5],
    [{ widgetVersionCode: 0, widgetVersionName: '1.0.1' }, '1.0.1', 1],
    [{ code: '3', version: '' }, '1.0.0', 3],
    [{ versionCode: 1, versionName: '0.9.0' }, '1.0.0', 1],
    ['not a record', '1.0.0', 1],
  ])('package record %j reports %s and %i', async (record, name, code) => {
    storage.setStorage(storage.STORAGE_KEYS.runtimeVersionInfo, record);
    expect(version.getVersionInfoSync()).toMatchObject({ versionName: name, versionCode: code });
    await expect(version.getVersionInfo()).resolves.toMatchObject({ versionName: name, versionCode: code });
  });

  it.each([['iOS 17', 'ios'], ['Android', 'android'], ['', 'unknown'], ['Windows', 'windows']])(
    'platform %j reads as %j', (platform, expected) => {
      runtime.getSystemInfoSync.mockReturnValue({ platform });
      expect(version.getVersionInfoSync().platform).toBe(expected);
    },
  );
});

describe('checkAppUpdate on the desktop', () => {
  const notSupported = { supported: false, hasUpdate: false, blocking: false };

  it('the first automatic check resolves at once without blocking; the next is skipped', async () => {
    await expect(update.checkAppUpdate()).resolves.toEqual(notSupported);
    await expect(update.checkAppUpdate({ manual: false, oncePerSession: true })).resolves.toEqual({ ...notSupported, skipped: true });
    expect(runtime.showToast).not.toHaveBeenCalled();
  });

  it('checks without the once-per-session limit are never skipped', async () => {
    await update.checkAppUpdate();
    await expect(update.checkAppUpdate({ oncePerSession: false })).resolves.toEqual(notSupported);
  });

  it('a manual check shows the plain toast every time it is pressed', async () => {
    await update.checkAppUpdate();
    for (let i = 0; i < 2; i += 1) {
      await expect(update.checkAppUpdate({ manual: true, oncePerSession: false })).resolves.toEqual(notSupported);
    }
    expect(runtime.showToast).toHaveBeenCalledTimes(2);
    expect(runtime.showToast).toHaveBeenCalledWith({ title: '当前平台无需检查原生更新', icon: 'none' });
  });

  it('calls while a check is under way share its result', async () => {
    const first = update.checkAppUpdate({ manual: true });
    const second = update.checkAppUpdate({ manual: true });
    expect(second).toBe(first);
    await first;
    expect(runtime.showToast).toHaveBeenCalledTimes(1);
  });

  it('a failing check still resolves, with the error', async () => {
    const failure = new Error('toast unavailable');
    runtime.showToast.mockImplementationOnce(() => { throw failure; });
    const result = await update.checkAppUpdate({ manual: true });
    expect(result).toEqual({ ...notSupported, error: failure });
    expect(runtime.showToast).toHaveBeenLastCalledWith({ title: 'toast unavailable', icon: 'none' });
  });
});
