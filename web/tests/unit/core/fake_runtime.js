// Stand-in for @/runtime in core unit tests: the runtime's own storage module (on jsdom's
// localStorage) and spies for everything that reaches the network, the router or the screen.
import { vi } from 'vitest';

export { getStorageSync, setStorageSync, removeStorageSync, clearStorageSync } from '../../../runtime/storage.js';

const ok = (operation) => vi.fn(() => Promise.resolve({ errMsg: `${operation}:ok` }));

// Like the runtime's transport: replies through the callbacks and the returned promise.
function settleBoth(opts, outcome, failed) {
  if (failed) {
    opts.fail?.(outcome);
    return Promise.reject(outcome);
  }
  opts.success?.(outcome);
  return Promise.resolve(outcome);
}

export const request = vi.fn((opts) => settleBoth(opts, replyWith({ error_code: 0 })));
export const navigateTo = ok('navigateTo');
export const redirectTo = ok('redirectTo');
export const reLaunch = ok('reLaunch');
export const switchTab = ok('switchTab');
export const navigateBack = ok('navigateBack');
export const showToast = ok('showToast');
export const showModal = vi.fn(() => Promise.resolve({ confirm: true, cancel: false, errMsg: 'showModal:ok' }));
export const hideLoading = vi.fn();
export const getSystemInfoSync = vi.fn(() => ({ brand: 'Apple', model: 'Mac', system: 'macOS 14.5', platform: 'mac' }));
export const getWindowInfo = vi.fn(() => ({ windowWidth: 1280, windowHeight: 800, screenWidth: 1440, statusBarHeight: 0, safeAreaInsets: { top: 0 } }));
export const onWindowResize = vi.fn();
export const getCurrentPages = vi.fn(() => []);
export const preloadPage = vi.fn();

// The transport's reply with a body, the way the runtime gives it: success for any HTTP status.
export function replyWith(data, statusCode = 200) {
  return { data, statusCode, header: {}, errMsg: 'request:ok' };
}

// Queues transport outcomes: a reply object, or { fail: errorObject } for no HTTP response.
export function transportReplies(...outcomes) {
  for (const outcome of outcomes) {
    request.mockImplementationOnce((opts) => (outcome?.fail ? settleBoth(opts, outcome.fail, true) : settleBoth(opts, outcome)));
  }
}
