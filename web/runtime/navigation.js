// Page stack operations for screens and core services.
import { settle } from './callbacks.js';
import { activeRouter } from './active_router.js';

export function navigateTo(options = {}) {
  return settle(options, () => activeRouter().navigateTo(options.url));
}

export function redirectTo(options = {}) {
  return settle(options, () => activeRouter().redirectTo(options.url));
}

export function reLaunch(options = {}) {
  return settle(options, () => activeRouter().reLaunch(options.url));
}

export function switchTab(options = {}) {
  return settle(options, () => activeRouter().switchTab(options.url));
}

export function navigateBack(options = {}) {
  return settle(options, () => activeRouter().navigateBack(options.delta ?? 1));
}

export function getCurrentPages() {
  return activeRouter().getCurrentPages();
}

// Starts loading the code of the page at `url`, so that opening it later does not wait for it.
export function preloadPage(url) {
  activeRouter().preload(url);
}
