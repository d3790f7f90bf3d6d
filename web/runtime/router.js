// Hash router with a page stack. The address is "#" + route + query. Pages below the
// top stay mounted (hidden) and get onHide/onShow; tab pages left by a tab switch are
// kept as well, so coming back to a tab shows it as it was.
import { computed, nextTick, reactive, shallowReactive } from 'vue';
import { failResult, okResult } from './callbacks.js';
import { loadEntry, preloadPage } from './page_loader.js';
import { pageStyle } from './page_style.js';
import { normalizeRoute, parseQuery, splitUrl } from './query.js';

export function callPageHook(entry, name, ...args) {
  const vm = entry?.$vm;
  const hook = vm?.[name];
  if (typeof hook !== 'function') return undefined;
  try {
    return hook.apply(vm, args);
  } catch (err) {
    console.error(`${name} of ${entry.path} failed`, err);
    return undefined;
  }
}

export function createRouter({ routes, tabBar = {}, globalStyle = {}, notFound } = {}) {
  const byPath = new Map(routes.map((r) => [normalizeRoute(r.path), r]));
  const launchRoute = routes[0];
  const tabPaths = (tabBar.list || []).map((item) => normalizeRoute(item.pagePath));
  const stack = shallowReactive([]);
  const tabCache = shallowReactive(new Map());
  const opening = new Set();
  let nextId = 1;

  const top = computed(() => stack[stack.length - 1] || null);
  // Everything that stays mounted: the stack and the tab pages kept aside.
  const livePages = computed(() => [...tabCache.values(), ...stack]);

  const isTab = (path) => tabPaths.includes(path);

  function resolve(path) {
    return path === '/' ? launchRoute : byPath.get(path);
  }

  function createEntry(route, query) {
    const path = normalizeRoute(route.path);
    // Shallow: the screen instance and the page's elements are stored as they are.
    const entry = shallowReactive({
      id: nextId++,
      path,
      route: path.slice(1),
      url: query ? `${path}?${query}` : path,
      options: parseQuery(query),
      config: route,
      style: reactive(pageStyle(route, globalStyle)),
      isTab: isTab(path),
      component: null,
      status: 'loading',
      visible: true,
      refreshing: false,
      body: null,
      $vm: null,
    });
    entry.ready = loadEntry(entry);
    return entry;
  }

  function setVisible(entry, visible) {
    if (!entry || entry.visible === visible) return;
    entry.visible = visible;
    callPageHook(entry, visible ? 'onShow' : 'onHide');
  }

  function syncAddress() {
    const entry = top.value;
    if (!entry || typeof window === 'undefined') return;
    const hash = `#${entry.url}`;
    if (window.location.hash !== hash) window.history.replaceState(window.history.state, '', hash);
  }

  // Checks shared by the opening operations, then the stack change, then waiting
  // for the new page's code.
  async function open(operation, url, { allowTab, requireTab, apply }) {
    if (typeof url !== 'string' || !url.trim()) throw failResult(operation, 'url is required');
    const { path, query } = splitUrl(url);
    const route = resolve(path);
    if (!route) throw failResult(operation, `page "${path}" is not found`);
    const routePath = normalizeRoute(route.path);
    if (requireTab && !isTab(routePath)) throw failResult(operation, 'can not switch to no-tabBar page');
    if (!allowTab && isTab(routePath)) throw failResult(operation, `can not ${operation} a tabbar page`);
    const address = requireTab ? routePath : `${routePath}${query ? `?${query}` : ''}`;
    if (opening.has(address)) throw failResult(operation, `page "${address}" is already being opened`);
    opening.add(address);
    try {
      const entry = apply(route, requireTab ? '' : query);
      syncAddress();
      try {
        await entry.ready;
      } catch (raw) {
        throw failResult(operation, `page "${address}" could not be loaded`, { raw });
      }
      await nextTick();
      return okResult(operation);
    } finally {
      opening.delete(address);
    }
  }

  function push(route, query) {
    setVisible(top.value, false);
    const entry = createEntry(route, query);
    stack.push(entry);
    return entry;
  }

  function replaceTop(route, query) {
    const old = stack.pop();
    if (old?.isTab) tabCache.delete(old.path);
    const entry = createEntry(route, query);
    stack.push(entry);
    return entry;
  }

  function relaunch(route, query) {
    tabCache.clear();
    stack.splice(0, stack.length);
    const entry = createEntry(route, query);
    stack.push(entry);
    return entry;
  }

  function showTab(route) {
    const path = normalizeRoute(route.path);
    const current = top.value;
    if (current?.path === path && stack.length === 1) return current;
    if (current?.isTab) setVisible(current, false);
    for (const entry of stack) if (entry.isTab) tabCache.set(entry.path, entry);
    const entry = tabCache.get(path) || createEntry(route, '');
    tabCache.delete(path);
    stack.splice(0, stack.length, entry);
    setVisible(entry, true);
    return entry;
  }

  const navigateTo = (url) => open('navigateTo', url, { apply: push });
  const redirectTo = (url) => open('redirectTo', url, { apply: replaceTop });
  const reLaunch = (url) => open('reLaunch', url, { allowTab: true, apply: relaunch });
  const switchTab = (url) => open('switchTab', url, { allowTab: true, requireTab: true, apply: showTab });

  async function navigateBack(delta = 1) {
    if (stack.length <= 1) throw failResult('navigateBack', 'cannot navigate back at first page');
    const count = Math.min(Math.max(1, Number(delta) || 1), stack.length - 1);
    const removed = stack.splice(stack.length - count, count);
    for (const entry of removed) if (entry.isTab) tabCache.delete(entry.path);
    syncAddress();
    // The pages left behind unload (on the next render) before the uncovered one shows.
    await nextTick();
    setVisible(top.value, true);
    return okResult('navigateBack');
  }

  // The bar's back button: a page may keep itself open by returning true.
  function backPressed() {
    if (callPageHook(top.value, 'onBackPress', { from: 'backbutton' }) === true) return Promise.resolve();
    return navigateBack(1);
  }

  // An address the router does not know lands on the not-found page in place of the current one.
  function openAddress(url, { launch = false } = {}) {
    const { path } = splitUrl(url);
    const fallback = notFound || launchRoute.path;
    if (!resolve(path)) return launch ? reLaunch(fallback) : redirectTo(fallback);
    if (launch) return reLaunch(url);
    return isTab(normalizeRoute(resolve(path).path)) ? switchTab(url) : navigateTo(url);
  }

  function start() {
    const url = window.location.hash.replace(/^#/, '') || '/';
    window.addEventListener('hashchange', (event) => {
      const wanted = new URL(event.newURL).hash.replace(/^#/, '') || '/';
      if (top.value && wanted !== top.value.url) openAddress(wanted).catch((err) => console.error(err.errMsg || err));
    });
    return openAddress(url, { launch: true });
  }

  // Starts loading the code of the page at `url` (unknown pages are passed over).
  function preload(url) {
    const route = resolve(splitUrl(String(url)).path);
    if (route) preloadPage(route);
  }

  function retry(entry) {
    entry.ready = loadEntry(entry);
    return entry.ready;
  }

  function getCurrentPages() {
    return [...stack];
  }

  return {
    stack,
    top,
    livePages,
    tabPaths,
    navigateTo,
    redirectTo,
    reLaunch,
    switchTab,
    navigateBack,
    backPressed,
    getCurrentPages,
    preload,
    retry,
    start,
  };
}
