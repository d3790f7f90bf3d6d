// @vitest-environment jsdom
// The start picture's page script (web/start_picture.js) run as the page runs it, in place, with
// the client's side of it (core/start_picture.js) and the session changes that drop it.
import { describe, it, expect, beforeEach, afterEach, vi } from 'vitest';
import { keepStartPicture, retireStartPicture } from '@/core/start_picture';
import SCRIPT from '../../../start_picture.js?raw';

vi.mock('@/runtime', () => import('./fake_runtime.js'));
const device = await import('../../../core/device.js');

const ENTRY = '/assets/index-A.js';
const KEY = 'tvr_start_picture';

// One page load: the head as the build writes it, then the script run by the parser.
function loadPage({ entry = ENTRY, stylesheet = '/assets/index-A.css', hash = '' } = {}) {
  window.location.hash = hash;
  document.head.innerHTML = `<link rel="stylesheet" href="${stylesheet}">`;
  document.body.innerHTML = '<div id="app"></div>';
  const script = document.createElement('script');
  script.dataset.entry = entry;
  Object.defineProperty(document, 'currentScript', { value: script, configurable: true });
  new Function(SCRIPT)();
  Object.defineProperty(document, 'currentScript', { value: null, configurable: true });
}

const picture = () => document.querySelector('.tvr-start-picture');
const clientLoaded = () => document.head.querySelector(`script[type="module"][src="${ENTRY}"]`) !== null;
const nextFrame = () => vi.advanceTimersByTimeAsync(50);

// What the client shows when home is kept: home under the tab bar, a covered page, a dialog.
function appWithHome() {
  const root = document.createElement('div');
  root.className = 'tvr-app';
  root.innerHTML = `
    <section class="tvr-page tvr-page-covered"><p>我的</p></section>
    <section class="tvr-page"><p id="exam-name">执业药师</p><label for="exam-name">章节练习</label></section>
    <nav class="tvr-tabbar">首页</nav>
    <dialog open><p>加载中...</p></dialog>`;
  return root;
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.stubGlobal('requestAnimationFrame', (callback) => setTimeout(callback, 16));
  localStorage.clear();
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('start picture', () => {
  it('paints the kept home at the next start, and loads the client once it is painted', async () => {
    loadPage();
    expect(picture()).toBeNull();
    expect(clientLoaded()).toBe(true);
    keepStartPicture(appWithHome());

    loadPage();
    const shown = picture();
    expect(shown.inert).toBe(true);
    expect(shown.textContent).toContain('执业药师');
    expect(shown.textContent).toContain('首页');
    // Covered pages and dialogs are not part of the screen; no id is found twice.
    expect(shown.textContent).not.toContain('我的');
    expect(shown.querySelector('dialog')).toBeNull();
    expect(shown.querySelector('[id]')).toBeNull();
    expect(clientLoaded()).toBe(false);
    await nextFrame();
    expect(clientLoaded()).toBe(true);

    retireStartPicture();
    expect(picture()).not.toBeNull();
    await nextFrame();
    expect(picture()).toBeNull();
  });

  it.each([
    ['another build of the client', { entry: '/assets/index-B.js' }, null],
    ['another build of the styles', { stylesheet: '/assets/index-B.css' }, null],
    ['a reload of another screen', { hash: '#/pages/exam_menu/index' }, null],
    ['damaged stored text', {}, '{"build":'],
    ['a stored entry without markup', {}, JSON.stringify({ build: `${ENTRY} /assets/index-A.css` })],
  ])('is not shown for %s, and the client loads at once', (_, page, stored) => {
    loadPage();
    keepStartPicture(appWithHome());
    if (stored !== null) localStorage.setItem(KEY, stored);
    loadPage(page);
    expect(picture()).toBeNull();
    expect(document.head.querySelector('script[type="module"]')).not.toBeNull();
  });

  it('is dropped when the session changes, and kept while it stays the same', () => {
    loadPage();
    device.setDeviceSid('1s-first');
    keepStartPicture(appWithHome());
    device.setDeviceSid('1s-first');
    expect(localStorage.getItem(KEY)).not.toBeNull();
    device.setDeviceSid('2s-second');
    expect(localStorage.getItem(KEY)).toBeNull();

    keepStartPicture(appWithHome());
    device.clearDeviceSid();
    expect(localStorage.getItem(KEY)).toBeNull();
  });
});
