// @vitest-environment jsdom
import { describe, it, expect, beforeEach, afterEach, vi } from 'vitest';
import { mount } from '@vue/test-utils';

vi.mock('@/runtime', () => import('./fake_runtime.js'));

let runtime;
let device;
let StartPage;
let wrapper;

const settle = () => new Promise((resolve) => { setTimeout(resolve, 5); });
const LOGIN_WITH_HOME = { url: '/pages/login/index?url=%2Fpages%2Fhome%2Findex' };

// Every test is a fresh page load: no check has run, nothing is under way.
beforeEach(async () => {
  vi.resetModules();
  vi.clearAllMocks();
  localStorage.clear();
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  runtime = await import('@/runtime');
  device = await import('../../../core/device.js');
  StartPage = (await import('../../../pages/start/index.vue')).default;
});

afterEach(() => {
  wrapper?.unmount();
  wrapper = null;
  vi.restoreAllMocks();
});

function open() {
  wrapper = mount(StartPage);
  return wrapper;
}

describe('start page', () => {
  it("with a guest session loads login's code at once, activates nothing, checks for updates and opens login aiming at home", async () => {
    device.setDeviceSid('d1');
    open();
    expect(runtime.preloadPage).toHaveBeenCalledWith('/pages/login/index');
    await vi.waitFor(() => expect(runtime.reLaunch).toHaveBeenCalledWith(LOGIN_WITH_HOME));
    expect(runtime.request).not.toHaveBeenCalled();
    expect(runtime.switchTab).not.toHaveBeenCalled();
    const { checkAppUpdate } = await import('../../../core/update.js');
    await expect(checkAppUpdate()).resolves.toMatchObject({ skipped: true });
  });

  it('with a signed-in session opens the home tab', async () => {
    device.setDeviceSid('12s9f');
    open();
    await vi.waitFor(() => expect(runtime.switchTab).toHaveBeenCalled());
    expect(runtime.switchTab).toHaveBeenCalledWith({ url: '/pages/home/index' });
    expect(runtime.reLaunch).not.toHaveBeenCalled();
    expect(runtime.preloadPage).not.toHaveBeenCalled();
  });

  it('without a session activates the device first, then routes by the new session', async () => {
    runtime.transportReplies(runtime.replyWith({ error_code: 0, sid: '3s1' }));
    open();
    await vi.waitFor(() => expect(runtime.switchTab).toHaveBeenCalledWith({ url: '/pages/home/index' }));
    expect(runtime.request).toHaveBeenCalledTimes(1);
  });

  it('a failed activation is logged and the start goes on to login', async () => {
    runtime.transportReplies(runtime.replyWith({ error_code: 2, error_reason: '设备受限' }));
    open();
    await vi.waitFor(() => expect(runtime.reLaunch).toHaveBeenCalledWith(LOGIN_WITH_HOME));
    expect(console.log).toHaveBeenCalledWith('activate device precheck failed:', '设备受限');
  });

  it('keeps the attribution of the link it was opened with', async () => {
    device.setDeviceSid('d1');
    const entry = { options: { fr: 'poster', share_history_id: 'h7' }, visible: true };
    wrapper = mount(StartPage, { global: { provide: { [await pageEntryKey()]: entry } } });
    await settle();
    const { getStoredChannel, getStoredShareHistoryId } = await import('../../../core/share_attribution.js');
    expect([getStoredChannel(), getStoredShareHistoryId()]).toEqual(['poster', 'h7']);
  });

  it('runs its flow once per visit: showing it again does not start another', async () => {
    device.setDeviceSid('d1');
    open();
    wrapper.vm.onShow();
    await vi.waitFor(() => expect(runtime.reLaunch).toHaveBeenCalled());
    wrapper.vm.onShow();
    await settle();
    expect(runtime.reLaunch).toHaveBeenCalledTimes(1);
  });

  it('leaving while the device is being activated cancels the routing', async () => {
    let reply;
    runtime.request.mockImplementationOnce((opts) => new Promise((resolve) => {
      reply = () => {
        const outcome = runtime.replyWith({ error_code: 0, sid: '3s1' });
        opts.success?.(outcome);
        resolve(outcome);
      };
    }));
    open();
    await vi.waitFor(() => expect(reply).toBeTypeOf('function'));
    wrapper.unmount();
    wrapper = null;
    reply();
    await settle();
    expect(device.getDeviceSid()).toBe('3s1');
    expect(runtime.switchTab).not.toHaveBeenCalled();
    expect(runtime.reLaunch).not.toHaveBeenCalled();
  });
});

async function pageEntryKey() {
  return (await import('@/runtime/page_context.js')).PAGE_ENTRY_KEY;
}
