import { afterEach, describe, expect, it, vi } from 'vitest';
import { authorizeUser, sharePage } from '@/runtime/page_behaviours.js';
import { toastState } from '@/runtime/overlays.js';

describe('authorisation button', () => {
  const EMPTY = { rawData: '', signature: '', encryptedData: '', iv: '', userInfo: {} };

  it.each([
    ['the page getUserInfo', { getUserInfo: vi.fn(), handleUserInfo: vi.fn() }, 'getUserInfo'],
    ['else its handleUserInfo', { handleUserInfo: vi.fn() }, 'handleUserInfo'],
  ])('calls %s with the empty reply merged with the tap detail', (_, page, method) => {
    authorizeUser(page, { from: 'button', iv: 'kept' });
    expect(page[method]).toHaveBeenCalledWith({ type: 'getuserinfo', detail: { ...EMPTY, from: 'button', iv: 'kept' } });
    if (page.handleUserInfo && method !== 'handleUserInfo') expect(page.handleUserInfo).not.toHaveBeenCalled();
  });

  it('else emits getuserinfo; a click count as detail is not merged', () => {
    const emit = vi.fn();
    authorizeUser({}, 1, emit);
    expect(emit).toHaveBeenCalledWith('getuserinfo', { type: 'getuserinfo', detail: EMPTY });
  });
});

describe('share button', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
    toastState.visible = false;
  });

  it('copies the address and says so', async () => {
    const writeText = vi.fn(() => Promise.resolve());
    vi.stubGlobal('navigator', { clipboard: { writeText } });
    await sharePage();
    expect(writeText).toHaveBeenCalledWith(window.location.href);
    expect(toastState).toMatchObject({ visible: true, title: '当前平台已复制分享链接', icon: 'none' });
  });

  it('says so when copying fails', async () => {
    vi.stubGlobal('navigator', { clipboard: { writeText: () => Promise.reject(new Error('denied')) } });
    document.execCommand = () => false;
    await sharePage();
    expect(toastState.title).toBe('当前平台暂不支持原生分享');
    delete document.execCommand;
  });

  it('shows the address for 2.5 s where there is no clipboard at all', async () => {
    vi.useFakeTimers();
    vi.stubGlobal('navigator', {});
    await sharePage();
    expect(toastState.title).toBe(`分享内容已复制：${window.location.href}`);
    vi.advanceTimersByTime(2499);
    expect(toastState.visible).toBe(true);
    vi.advanceTimersByTime(1);
    expect(toastState.visible).toBe(false);
    vi.useRealTimers();
  });
});
