// Operations on the page at the top of the stack: its bar, scrolling and pull-down refresh.
import { callPageHook } from './router.js';
import { activeRouter } from './active_router.js';
import { failResult, okResult, settle } from './callbacks.js';

function topPage(operation) {
  const entry = activeRouter().top.value;
  if (!entry) throw failResult(operation, 'no page is open');
  return entry;
}

export function setNavigationBarTitle(options = {}) {
  return settle(options, () => {
    topPage('setNavigationBarTitle').style.title = String(options.title ?? '');
    return okResult('setNavigationBarTitle');
  });
}

export function setNavigationBarColor(options = {}) {
  return settle(options, () => {
    const { style } = topPage('setNavigationBarColor');
    if (options.frontColor) style.barFront = options.frontColor;
    if (options.backgroundColor) style.barBackground = options.backgroundColor;
    return okResult('setNavigationBarColor');
  });
}

export function beginRefresh(entry) {
  if (entry.refreshing) return;
  entry.refreshing = true;
  callPageHook(entry, 'onPullDownRefresh');
}

export function startPullDownRefresh(options = {}) {
  return settle(options, () => {
    const entry = topPage('startPullDownRefresh');
    entry.body?.scrollTo({ top: 0 });
    beginRefresh(entry);
    return okResult('startPullDownRefresh');
  });
}

export function stopPullDownRefresh(options = {}) {
  return settle(options, () => {
    for (const entry of activeRouter().livePages.value) entry.refreshing = false;
    return okResult('stopPullDownRefresh');
  });
}

export function pageScrollTo(options = {}) {
  return settle(options, () => {
    const body = topPage('pageScrollTo').body;
    if (!body) throw failResult('pageScrollTo', 'page is not shown yet');
    let top = Number(options.scrollTop) || 0;
    if (options.selector) {
      const target = body.querySelector(options.selector);
      if (!target) throw failResult('pageScrollTo', `no element matches ${options.selector}`);
      top = target.getBoundingClientRect().top - body.getBoundingClientRect().top + body.scrollTop;
    }
    const duration = options.duration ?? 300;
    body.scrollTo({ top, behavior: duration > 0 ? 'smooth' : 'auto' });
    return okResult('pageScrollTo');
  });
}
