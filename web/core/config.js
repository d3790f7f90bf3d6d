// The client configuration record, built once when the main script is evaluated.
// Inside the desktop shell the two API bases are pointed at the loopback proxy;
// on a development host they become paths relative to the dev server.

import buildDefaults from './build_defaults.json';

const APP_SCHEME = 'tvr';
const APP_HOST = 'tvr.localhost';

// Build settings handed over by CMake as VITE_TVR_*; a build without CMake (dev server,
// Vitest, the browser tests' own build) takes the same defaults CMake starts from.
export const PROXY_PORT = Number(import.meta.env.VITE_TVR_PROXY_PORT || buildDefaults.proxyPort);
const PROXY_ORIGIN = `http://127.0.0.1:${PROXY_PORT}`;
// Always ending in "/".
const BACKEND_BASE = `${(import.meta.env.VITE_TVR_BACKEND_BASE || buildDefaults.backendBase).replace(/\/+$/, '')}/`;

export const appMeta = Object.freeze({ name: 'Tavrin', versionName: '1.0.0', versionCode: 1 });

export function createConfig(domain = BACKEND_BASE) {
  return {
    root: { domain, path: `${domain}wxcx/`, api_path: `${domain}api/`, des_key: '' },
    debug: 0,
    code: 'tavro',
    pf: 'mac',
    an: '4.0',
    name: 'Tavrin',
    app: 1,
    type: 3,
    requestHeaders: { Country: '4' },
  };
}

export function isDesktopShell(win) {
  const location = win.location || {};
  return location.protocol === `${APP_SCHEME}:`
    || location.hostname === APP_HOST
    || win.__TVR__ != null
    || win.__TVR_INTERNALS__ != null;
}

function isDevelopmentHost(hostname) {
  return hostname === 'localhost' || hostname === '127.0.0.1' || /^192\.168\.\d+\.\d+$/.test(hostname || '');
}

// The shell test comes first: the shell serves the client under the host "localhost" too.
export function rewriteApiBases(config, win) {
  if (!win || !win.location) return config;
  if (isDesktopShell(win)) {
    config.root.path = `${PROXY_ORIGIN}/wxcx/`;
    config.root.api_path = `${PROXY_ORIGIN}/api/`;
  } else if (isDevelopmentHost(win.location.hostname)) {
    config.root.path = '/wxcx/';
    config.root.api_path = '/qnapi/';
  }
  return config;
}

const config = rewriteApiBases(createConfig(), typeof window === 'undefined' ? undefined : window);

export default config;
