// Browser test harness: Debian's Chromium through playwright-core, a tiny static
// server on 127.0.0.1, builds of the client, pages with a stubbed shell bridge, and a
// small runner that prints one line per test and closes with "N passed, N failed".
import { createReadStream } from 'node:fs';
import { mkdtemp, rm, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { within } from '../../../tests/e2e/deadlines.mjs';
import buildDefaults from '../../core/build_defaults.json' with { type: 'json' };

export const WEB_ROOT = fileURLToPath(new URL('../../', import.meta.url));
export const DIST_DIR = path.join(WEB_ROOT, 'dist');
// Where the built client sends its API calls: the shell's proxy on loopback, on the port the
// build was configured with (CTest passes it).
export const PROXY_ORIGIN = `http://127.0.0.1:${process.env.TVR_PROXY_PORT || buildDefaults.proxyPort}`;

const CHROMIUM_ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// playwright-core gives every launch a fresh temporary profile directory.
export function launchBrowser() {
  return chromium.launch({ executablePath: process.env.TVR_CHROMIUM || '/usr/bin/chromium', args: CHROMIUM_ARGS });
}

const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.svg': 'image/svg+xml',
  '.woff2': 'font/woff2',
};

async function fileAt(root, urlPath) {
  const resolved = path.join(root, decodeURIComponent(urlPath));
  if (!resolved.startsWith(root)) return null;
  try {
    const info = await stat(resolved);
    if (info.isFile()) return resolved;
    if (info.isDirectory()) return fileAt(root, path.join(urlPath, 'index.html'));
  } catch {
    return null;
  }
  return null;
}

// Serves `root` on a random loopback port. `mounts` maps URL prefixes to further
// folders; `handle(req, res)` may reply first (return true when it did).
export async function serveDir(root, { mounts = {}, handle } = {}) {
  const server = createServer(async (req, res) => {
    if (handle && (await handle(req, res))) return;
    const urlPath = new URL(req.url, 'http://x').pathname;
    const prefix = Object.keys(mounts).find((p) => urlPath.startsWith(p));
    const file = prefix ? await fileAt(path.resolve(mounts[prefix]), urlPath.slice(prefix.length)) : await fileAt(path.resolve(root), urlPath);
    if (!file) {
      res.writeHead(404, { 'content-type': 'text/plain' }).end('not found');
      return;
    }
    res.writeHead(200, { 'content-type': CONTENT_TYPES[path.extname(file)] || 'application/octet-stream' });
    createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// Builds a client whose index.html lies in `root` into a fresh temporary folder.
export async function buildClient(root) {
  const { build } = await import('vite');
  const { default: vue } = await import('@vitejs/plugin-vue');
  const outDir = await mkdtemp(path.join(tmpdir(), 'tvr-web-'));
  await build({
    root,
    configFile: false,
    logLevel: 'warn',
    plugins: [vue()],
    resolve: { alias: { '@': WEB_ROOT } },
    build: { outDir, emptyOutDir: true },
  });
  return { outDir, remove: () => rm(outDir, { recursive: true, force: true }) };
}

// A getter of the address where the client in `root` is served (`serveOptions` as for
// serveDir): built and served on the first call, once for the whole run.
export function servedClient(suite, root, serveOptions) {
  let served;
  return () => {
    served ??= (async () => {
      const built = await buildClient(root);
      const server = await serveDir(built.outDir, serveOptions);
      suite.after(async () => {
        await server.close();
        await built.remove();
      });
      return server.url;
    })();
    return served;
  };
}

// Builds web/dist with the project's own config when it is missing.
export async function ensureDist() {
  if (await fileAt(DIST_DIR, '/index.html')) return DIST_DIR;
  const { build } = await import('vite');
  await build({ root: WEB_ROOT, configFile: path.join(WEB_ROOT, 'vite.config.js'), logLevel: 'warn' });
  return DIST_DIR;
}

// The address of web/dist served for the whole run (built first when missing); one server
// shared by every spec that asks.
let distServer;
export function servedDist(suite) {
  distServer ??= ensureDist().then(async (dir) => {
    const server = await serveDir(dir);
    suite.after(server.close);
    return server.url;
  });
  return distServer;
}

// The shell's bridge as the page sees it. `commands` maps a command name to its
// reply (a value, or a function of the arguments); unknown commands reject. Every
// call is recorded in window.__bridgeCalls.
function installBridge(commands) {
  window.__bridgeCalls = [];
  const invoke = async (cmd, args = {}) => {
    window.__bridgeCalls.push({ cmd, args });
    if (!(cmd in commands)) throw new Error(`unknown command ${cmd}`);
    const reply = commands[cmd];
    return reply && reply.__fn ? new Function('args', `return (${reply.__fn})(args)`)(args) : reply;
  };
  window.__TVR_INTERNALS__ = { invoke };
  window.__TVR__ = { core: { invoke: (...a) => window.__TVR_INTERNALS__.invoke(...a) } };
}

function serialisable(commands) {
  return Object.fromEntries(Object.entries(commands).map(([k, v]) => [k, typeof v === 'function' ? { __fn: v.toString() } : v]));
}

// Opens `url` in a new context (fresh storage). Options: `bridge` (commands, see
// above; omit for a plain browser without shell), `viewport`, `storage` (key → value
// written to localStorage before the client starts, as raw text), `beforeLoad` (a
// function run in the page before its own scripts), `prepare` (awaited with the new
// context before the page opens, e.g. to route requests). Returns the page, its context,
// the console lines and the page errors seen so far.
export async function openPage(browser, url, { bridge, viewport = { width: 964, height: 900 }, storage, beforeLoad, prepare } = {}) {
  const context = await browser.newContext({ viewport, locale: 'zh-CN' });
  if (prepare) await prepare(context);
  if (bridge) await context.addInitScript(installBridge, serialisable(bridge));
  if (beforeLoad) await context.addInitScript(beforeLoad);
  if (storage) {
    await context.addInitScript((entries) => {
      if (sessionStorage.getItem('__seeded')) return;
      sessionStorage.setItem('__seeded', '1');
      for (const [k, v] of Object.entries(entries)) localStorage.setItem(k, v);
    }, storage);
  }
  const page = await context.newPage();
  const consoleLines = [];
  const errors = [];
  page.on('console', (msg) => consoleLines.push(`${msg.type()}: ${msg.text()}`));
  page.on('pageerror', (err) => errors.push(err));
  await page.goto(url);
  return { page, context, consoleLines, errors, close: () => context.close() };
}

// Each test's limit, well under its file's, so that a hang names the test that hung.
const TEST_LIMIT_MS = 300000;

export function createSuite() {
  const tests = [];
  const cleanUps = [];
  return {
    test(name, fn) {
      tests.push({ name, fn });
    },
    after(fn) {
      cleanUps.push(fn);
    },
    async cleanUp() {
      for (const fn of cleanUps.reverse()) await fn();
    },
    // Runs every test in order with `context`; prints the result lines.
    async run(context) {
      let passed = 0;
      let failed = 0;
      for (const { name, fn } of tests) {
        try {
          await within(Promise.resolve().then(() => fn(context)), TEST_LIMIT_MS, `the test "${name}" to finish`);
          passed += 1;
          console.log(`ok - ${name}`);
        } catch (err) {
          failed += 1;
          console.log(`FAIL - ${name}\n${String(err?.stack || err).replace(/^/gm, '    ')}`);
        }
      }
      return { passed, failed };
    },
  };
}
