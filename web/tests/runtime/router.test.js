import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createRouter } from '@/runtime/router.js';

const screen = { render: () => null };
const route = (path, extra = {}) => ({ path, load: () => Promise.resolve({ default: screen }), ...extra });

function makeRouter(extraRoutes = []) {
  return createRouter({
    routes: [route('/pages/start/index'), route('/pages/home/index'), route('/pages/mine/index'), route('/pages/notes/index'), route('/pages/detail/index'), ...extraRoutes],
    tabBar: { list: [{ pagePath: 'pages/home/index' }, { pagePath: 'pages/mine/index' }] },
    notFound: '/pages/start/index',
  });
}

// Stands in for the mounted screen of an entry, recording the hooks the router calls.
function watchHooks(entry, log) {
  entry.$vm = {
    onShow: () => log.push(`${entry.route}:show`),
    onHide: () => log.push(`${entry.route}:hide`),
  };
}

const paths = (router) => router.stack.map((e) => e.path);

describe('router refusals', () => {
  let router;
  beforeEach(async () => {
    window.location.hash = '';
    router = makeRouter();
    await router.reLaunch('/pages/home/index');
  });

  it.each([
    ['navigateTo', '/pages/none/index', 'navigateTo:fail page "/pages/none/index" is not found'],
    ['redirectTo', '/pages/none/index?a=1', 'redirectTo:fail page "/pages/none/index" is not found'],
    ['switchTab', '/pages/none/index', 'switchTab:fail page "/pages/none/index" is not found'],
    ['reLaunch', '/pages/none/index', 'reLaunch:fail page "/pages/none/index" is not found'],
    ['navigateTo', '/pages/mine/index', 'navigateTo:fail can not navigateTo a tabbar page'],
    ['redirectTo', '/pages/home/index?x=1', 'redirectTo:fail can not redirectTo a tabbar page'],
    ['switchTab', '/pages/notes/index', 'switchTab:fail can not switch to no-tabBar page'],
    ['navigateTo', undefined, 'navigateTo:fail url is required'],
  ])('%s %s', async (operation, url, errMsg) => {
    await expect(router[operation](url)).rejects.toMatchObject({ errMsg });
    expect(paths(router)).toEqual(['/pages/home/index']);
  });

  it('refuses a second navigation to the same address while it is still opening', async () => {
    const first = router.navigateTo('/pages/notes/index?a=1');
    await expect(router.navigateTo('/pages/notes/index?a=1')).rejects.toMatchObject({
      errMsg: 'navigateTo:fail page "/pages/notes/index?a=1" is already being opened',
    });
    await expect(router.redirectTo('/pages/notes/index?a=1')).rejects.toMatchObject({ errMsg: expect.stringMatching(/^redirectTo:fail/) });
    await first;
    await router.navigateTo('/pages/notes/index?a=1');
    expect(paths(router)).toEqual(['/pages/home/index', '/pages/notes/index', '/pages/notes/index']);
  });

  it('refuses to go back from the only page', async () => {
    await expect(router.navigateBack()).rejects.toMatchObject({ errMsg: 'navigateBack:fail cannot navigate back at first page' });
  });
});

describe('page stack', () => {
  let router;
  beforeEach(() => {
    window.location.hash = '';
    router = makeRouter();
  });

  it('hides covered pages, shows them again on the way back, and keeps the address in the hash', async () => {
    const log = [];
    await router.reLaunch('/pages/home/index');
    watchHooks(router.top.value, log);
    await router.navigateTo('/pages/notes/index?q=a+b&u=%2Fx');
    expect(router.top.value.options).toEqual({ q: 'a b', u: '%2Fx' });
    expect(window.location.hash).toBe('#/pages/notes/index?q=a+b&u=%2Fx');
    watchHooks(router.top.value, log);
    await router.navigateTo('/pages/detail/index');
    await router.navigateBack(5);
    expect(paths(router)).toEqual(['/pages/home/index']);
    expect(log).toEqual(['pages/home/index:hide', 'pages/notes/index:hide', 'pages/home/index:show']);
    expect(window.location.hash).toBe('#/pages/home/index');
  });

  it('redirect replaces the top; relaunch empties the stack', async () => {
    await router.reLaunch('/pages/home/index');
    await router.navigateTo('/pages/notes/index');
    await router.redirectTo('/pages/detail/index?id=3');
    expect(paths(router)).toEqual(['/pages/home/index', '/pages/detail/index']);
    await router.reLaunch('/pages/notes/index');
    expect(paths(router)).toEqual(['/pages/notes/index']);
  });

  it('a tab switch closes ordinary pages, drops the query and keeps the tab page it left', async () => {
    const log = [];
    await router.reLaunch('/pages/home/index');
    const home = router.top.value;
    watchHooks(home, log);
    await router.navigateTo('/pages/notes/index');
    await router.switchTab('/pages/mine/index?x=1');
    expect(paths(router)).toEqual(['/pages/mine/index']);
    expect(router.top.value.url).toBe('/pages/mine/index');
    await router.switchTab('/pages/home/index');
    expect(router.top.value).toBe(home);
    expect(log).toEqual(['pages/home/index:hide', 'pages/home/index:show']);
    expect(router.livePages.value.map((e) => e.path).sort()).toEqual(['/pages/home/index', '/pages/mine/index']);
  });

  it('the launch address lands on the not-found page when its route is unknown', async () => {
    window.location.hash = '#/pages/gone/index?a=1';
    await router.start();
    expect(paths(router)).toEqual(['/pages/start/index']);
    expect(window.location.hash).toBe('#/pages/start/index');
  });

  it('an address set later opens like a link; an unknown one replaces the page with the not-found page', async () => {
    window.location.hash = '#/pages/home/index';
    await router.start();
    const arrive = async (hash, path) => {
      window.location.hash = hash;
      await vi.waitFor(() => expect(router.top.value.path).toBe(path));
    };
    await arrive('#/pages/notes/index?a=1', '/pages/notes/index');
    await arrive('#/pages/gone/index', '/pages/start/index');
    expect(paths(router)).toEqual(['/pages/home/index', '/pages/start/index']);
    await arrive('#/pages/mine/index', '/pages/mine/index');
    expect(paths(router)).toEqual(['/pages/mine/index']);
  });

  it('"/" opens the launch route with its query', async () => {
    window.location.hash = '#/?fr=abc';
    await router.start();
    expect(router.top.value.path).toBe('/pages/start/index');
    expect(router.top.value.options).toEqual({ fr: 'abc' });
  });
});

describe('loading a page on demand', () => {
  afterEach(() => vi.useRealTimers());

  it('shows a placeholder after 200 ms and fails after 60 s', async () => {
    vi.useFakeTimers();
    window.location.hash = '';
    const router = makeRouter([route('/pages/slow/index', { load: () => new Promise(() => {}) })]);
    await router.reLaunch('/pages/home/index');
    const opening = router.navigateTo('/pages/slow/index').catch((err) => err);
    const entry = router.top.value;
    await vi.advanceTimersByTimeAsync(199);
    expect(entry.status).toBe('loading');
    await vi.advanceTimersByTimeAsync(1);
    expect(entry.status).toBe('slow');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await vi.advanceTimersByTimeAsync(60000 - 200);
    expect(entry.status).toBe('error');
    expect((await opening).errMsg).toBe('navigateTo:fail page "/pages/slow/index" could not be loaded');
  });

  it('a preloaded page is loaded once, before it opens; a failed preload is tried again on opening', async () => {
    window.location.hash = '';
    const load = vi.fn(() => Promise.resolve({ default: screen }));
    const flaky = vi.fn().mockRejectedValueOnce(new Error('gone')).mockResolvedValue({ default: screen });
    const router = makeRouter([route('/pages/early/index', { load }), route('/pages/flaky/index', { load: flaky })]);
    router.preload('/pages/early/index?from=start');
    router.preload('/pages/flaky/index');
    router.preload('/pages/none/index');
    await vi.waitFor(() => expect(flaky).toHaveBeenCalledTimes(1));
    expect(load).toHaveBeenCalledTimes(1);
    await router.reLaunch('/pages/early/index');
    await router.navigateTo('/pages/flaky/index');
    expect(load).toHaveBeenCalledTimes(1);
    expect(flaky).toHaveBeenCalledTimes(2);
    expect(router.top.value.status).toBe('ready');
  });
});
