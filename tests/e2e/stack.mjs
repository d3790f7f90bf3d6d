// The whole road for browser tests: the built client served on loopback, Chromium with a
// stub of the shell's bridge, the real proxy (built from the shell's sources) on its fixed
// port, and the substitute backend behind it.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { launchBrowser, serveDir, openPage, ensureDist } from '../../web/tests/browser/harness.mjs';
import { startBackend } from '../../devbackend/server.js';
import { within, fetchWithin, fetchJson } from './deadlines.mjs';

const ROOT = fileURLToPath(new URL('../../', import.meta.url));
const PROXY_BINARY = process.env.TVR_PROXY_E2E_BINARY || `${ROOT}build/tests/tvr-proxy-e2e`;
export const RESPONSE_KEY = process.env.TVR_RESPONSE_KEY || 'Tvr4Dsk8';

// Resolves once the proxy says it listens; rejects when it exits first (the port is taken).
async function startProxy(target) {
  const child = spawn(PROXY_BINARY, [], { env: { ...process.env, TVR_PROXY_TARGET: target }, stdio: ['ignore', 'ignore', 'pipe'] });
  const lines = [];
  const exited = new Promise((resolve) => child.once('exit', resolve));
  const listening = new Promise((resolve, reject) => {
    child.stderr.setEncoding('utf8').on('data', (text) => {
      lines.push(...text.split('\n').filter(Boolean));
      if (lines.includes('e2e proxy listening')) resolve();
    });
    exited.then((code) => reject(new Error(`the e2e proxy ended with ${code}:\n${lines.join('\n')}`)));
  });
  await within(listening, 30000, 'the e2e proxy to listen').catch((error) => {
    child.kill('SIGKILL');
    throw error;
  });
  return { lines, close: () => { child.kill(); return within(exited, 10000, 'the e2e proxy to exit'); } };
}

// Options: `backend` (options of the substitute backend), `storage` (localStorage seeded
// before the client starts, raw text per key), `route` (hash route to open, default the
// start page), `bridge` (extra stub commands), `upstream` (backend → the proxy's target, for
// something put between them; the backend itself by default).
export async function startStack({ backend: backendOptions = {}, storage, route = '', bridge = {}, upstream } = {}) {
  const dist = await ensureDist();
  const backend = await startBackend({ port: 0, ...backendOptions });
  const proxy = await startProxy(upstream ? await upstream(backend) : backend.url);
  const site = await serveDir(dist);
  const browser = await launchBrowser();
  const opened = [];
  const commands = {
    get_encrypted_key: RESPONSE_KEY,
    open_external_url: (args) => { window.__tvrOpened(args.url); return null; },
    ...bridge,
  };
  const session = await openPage(browser, `${site.url}/index.html${route ? `#${route}` : ''}`, { bridge: commands, storage });
  // Installed into the open page too; the stub calls it only when the client opens an address.
  await session.context.exposeFunction('__tvrOpened', (url) => { opened.push(url); });
  return {
    ...session,
    backend,
    opened,
    proxyLines: proxy.lines,
    url: site.url,
    async close() {
      await session.close();
      await browser.close();
      await site.close();
      await proxy.close();
      await backend.close();
    },
  };
}

// Runs `body` on a fresh stack (started with `options`) and closes the stack whatever happens.
export async function withStack(options, body) {
  const stack = await startStack(options);
  try {
    return await body(stack);
  } finally {
    await stack.close();
  }
}

// Storage of a device whose user has already accepted the agreements.
export const CONSENTED = { protocol_accepted_0: JSON.stringify({ type: 'number', data: 1 }) };

// Signs in (the QR code confirms itself after `autoConfirmMs`; null leaves the guest session of
// a device that never logged in), records toasts, opens `route` over the screen reached, runs `body`.
export async function withSignedIn({ route, autoConfirmMs = 200, storage = {}, upstream }, body) {
  return withStack({ backend: { autoConfirmMs }, storage: { ...CONSENTED, ...storage }, upstream }, async (stack) => {
    const landing = autoConfirmMs === null ? /#\/pages\/login\/index/ : /#\/pages\/home\/index/;
    await stack.page.waitForURL(landing, { timeout: 20000 });
    await recordToasts(stack.page);
    // The home tab stores the current exam when its reply arrives; the route opens after
    // that, so a late home reply never lands on top of what the test does.
    if (route && autoConfirmMs !== null) {
      await waitUntil('the home tab to store its exam', () => readStored(stack.page, 'current_examination_id_0').then((id) => id != null));
    }
    if (route) await openRoute(stack.page, route);
    // The login toast's mask takes keys and clicks until it goes; the test starts after it.
    await maskGone(stack.page);
    return body(stack);
  });
}

// Resolves once no masked toast or loading indicator is up: typing under one is lost, as it
// is for a user.
export const maskGone = (page) => page.locator('dialog.tvr-toast-mask[open]').waitFor({ state: 'detached' });

// The page on top of the stack; the pages under it stay mounted but hidden.
export const view = (page) => page.locator('section.tvr-page:visible');

// Opens a hash route in the running client.
export const openRoute = (page, route) => page.evaluate((r) => { location.hash = r; }, route);

// Drives the substitute backend through its control API; the action must be accepted.
export async function control(stack, action, body) {
  const reply = await fetchWithin(`${stack.backend.url}/__control/${action}`, `control ${action}`, {
    method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body ?? {}),
  });
  assert.equal(reply.status, 200, `control ${action}`);
  return reply.json();
}

// What the substitute backend kept of the uploads to `path`: form fields, and per file its
// field, name, type, size and SHA-256.
export async function uploadsTo(backend, path) {
  return (await fetchJson(`${backend.url}/__control/uploads?path=${encodeURIComponent(path)}`, `the uploads to ${path}`)).uploads;
}

// The backend's logged requests to `path`.
export const calls = (stack, path) => stack.backend.log.list({ path });

// Keeps the title of every toast shown from now on (a toast can vanish before it is looked for).
export const recordToasts = (page) => page.evaluate(() => {
  window.__toasts = [];
  new MutationObserver(() => {
    const title = document.querySelector('.tvr-toast-title')?.textContent;
    if (title && window.__toasts.at(-1) !== title) window.__toasts.push(title);
  }).observe(document.body, { childList: true, subtree: true, characterData: true });
});

// The toast titles kept by recordToasts.
export const toasts = (page) => page.evaluate(() => window.__toasts);

// Each element's text with white space collapsed.
export const texts = (locator) => locator.evaluateAll((els) => els.map((el) => el.textContent.replace(/\s+/g, ' ').trim()));

// Clicks `locator` and waits until the client opened `route` with `marker` in its query, or
// logged the attempt (a route whose screen is not built yet fails in the router).
export async function clickOpens(stack, locator, route, marker = '') {
  const since = stack.consoleLines.length;
  await locator.click();
  await waitUntil(`the link to ${route}`, () => {
    const url = decodeURIComponent(stack.page.url());
    return (url.includes(route) && url.includes(marker))
      || stack.consoleLines.slice(since).some((line) => line.includes('跳转') && line.includes(route));
  });
}

// Values as the client keeps them: text as stored, typed {type, data} entries unwrapped;
// null when the key is absent.
export const readStored = (page, key) => page.evaluate((name) => {
  const raw = localStorage.getItem(name);
  try {
    const entry = JSON.parse(raw);
    if (entry && typeof entry === 'object' && Object.keys(entry).length === 2 && 'type' in entry && 'data' in entry) return entry.data;
  } catch {
    // Plain text, such as a session id.
  }
  return raw;
}, key);

// Polls `check` (which may return a promise) until it holds, or fails naming `what`.
export async function waitUntil(what, check, timeoutMs = 8000) {
  const deadline = Date.now() + timeoutMs;
  while (!(await check())) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Resolves once the page has drawn a frame and run what was due with it (scroll events,
// animation frames, reactive updates), and what those had set off at once.
export const frameDrawn = (page) => page.evaluate(() => new Promise((resolve) => { requestAnimationFrame(() => setTimeout(resolve, 0)); }));

// Resolves once a timer of `ms` started in the page now has fired and a frame followed it: a
// timer of the app of at most `ms` started before has run by then, however busy the machine.
export const pageTimePassed = (page, ms) => page.evaluate((delay) => new Promise((resolve) => {
  setTimeout(() => requestAnimationFrame(() => setTimeout(resolve, 0)), delay);
}), ms);

const isApiPost = (request, path) => request.method() === 'POST' && new URL(request.url()).pathname.endsWith(`/${path}`);

// Call before the actions; what it returns tells how many requests to the API `path` the page
// has sent since. The browser tells of a request before it answers anything the test asks the
// page afterwards, so once frameDrawn (or repliesTaken) resolved, a request sent is counted.
export function requestsSent(page, path) {
  let sent = 0;
  page.on('request', (request) => { if (isApiPost(request, path)) sent += 1; });
  return () => sent;
}

// Call before the actions that send requests to the API `path` (such as "user_notes/list");
// what it returns, called later, resolves once the page holds the whole replies of `count` of them
// and has drawn a frame after the last, so a late reply has been applied or dropped by then.
export function repliesTaken(page, path, count) {
  let taken = 0;
  page.on('requestfinished', (request) => { if (isApiPost(request, path)) taken += 1; });
  return async () => {
    await waitUntil(`${count} replies of ${path} in the page`, () => taken >= count, 20000);
    await frameDrawn(page);
  };
}
