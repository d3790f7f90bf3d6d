// Serves the built web client, starts headless Chromium with the desktop bridge stub and
// replies to the client's API calls from a handler, so the screens can be measured alone.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const webRoot = fileURLToPath(new URL('../../web/', import.meta.url));
const { chromium } = createRequire(join(webRoot, 'package.json'))('playwright-core');

// The client's calls to the shell's proxy, on whichever port the client was built for.
const isProxyCall = (url) => url.hostname === '127.0.0.1' && /^\/(api|wxcx)\//.test(url.pathname);
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png', '.svg': 'image/svg+xml', '.json': 'application/json' };
const CHROMIUM_FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

export async function serveDist(root = join(webRoot, 'dist')) {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    const file = join(root, path === '/' ? 'index.html' : path);
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'content-type': TYPES[extname(file)] || 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}`, close: () => new Promise((r) => server.close(r)) };
}

export function launchChromium() {
  return chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_FLAGS });
}

const CORS = { 'access-control-allow-origin': '*', 'access-control-allow-headers': '*', 'access-control-allow-methods': '*' };

// handler(path, request) → envelope object; path is the part after the proxy origin, e.g. "/api/courses/list_v5".
// storage: key → the text to keep under it, as the client stores it.
export async function openDesktopPage(browser, { storage = {}, handler, width = 964, height = 900 } = {}) {
  const context = await browser.newContext({ viewport: { width, height } });
  await context.addInitScript((entries) => {
    window.__TVR_INTERNALS__ = { invoke: async (cmd) => (cmd === 'get_encrypted_key' ? 'Tvr4Dsk8' : null) };
    if (!sessionStorage.getItem('__seeded')) {
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
      sessionStorage.setItem('__seeded', '1');
    }
  }, storage);
  if (handler) {
    await context.route(isProxyCall, async (route) => {
      const request = route.request();
      if (request.method() === 'OPTIONS') return route.fulfill({ status: 204, headers: CORS });
      const body = await handler(new URL(request.url()).pathname, request, route);
      if (body === undefined) return undefined;
      return route.fulfill({ status: 200, headers: { ...CORS, 'content-type': 'application/json' }, body: JSON.stringify(body) });
    });
  }
  const page = await context.newPage();
  return { page, context };
}
