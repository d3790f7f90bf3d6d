// Loads a screen's code on demand. The entry shows a placeholder once loading has
// taken 200 ms and an error placeholder when it fails or takes longer than 60 s.
import { markRaw } from 'vue';
import { markStartup } from './startup_marks.js';

export const PLACEHOLDER_DELAY_MS = 200;
export const PAGE_LOAD_TIMEOUT_MS = 60000;

const loaded = new Map();

function loadComponent(route) {
  if (!loaded.has(route.path)) {
    const pending = Promise.resolve()
      .then(() => route.load())
      .then((mod) => {
        markStartup(`page-code${route.path}`);
        return markRaw(mod?.default ?? mod);
      });
    // A failed load is forgotten so that a retry asks again.
    pending.catch(() => loaded.delete(route.path));
    loaded.set(route.path, pending);
  }
  return loaded.get(route.path);
}

// Loads a page's code ahead of its opening; a failure is left for the opening to meet.
export function preloadPage(route) {
  loadComponent(route).catch(() => {});
}

export function loadEntry(entry) {
  entry.status = 'loading';
  const slow = setTimeout(() => {
    if (entry.status === 'loading') entry.status = 'slow';
  }, PLACEHOLDER_DELAY_MS);
  let expire;
  const timeout = new Promise((_, reject) => {
    expire = setTimeout(() => reject(new Error(`loading timed out after ${PAGE_LOAD_TIMEOUT_MS} ms`)), PAGE_LOAD_TIMEOUT_MS);
  });
  return Promise.race([loadComponent(entry.config), timeout])
    .then(
      (component) => {
        entry.component = component;
        entry.status = 'ready';
      },
      (err) => {
        entry.status = 'error';
        console.error(`page ${entry.path} failed to load`, err);
        throw err;
      },
    )
    .finally(() => {
      clearTimeout(slow);
      clearTimeout(expire);
    });
}
