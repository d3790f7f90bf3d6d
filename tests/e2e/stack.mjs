// The whole road for browser tests: the built client served on loopback, Chromium with a
// stub of the shell's bridge, the real proxy (built from the shell's sources) on its fixed
// port, and the substitute backend behind it.
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { launchBrowser, serveDir, openPage, ensureDist } from '../../web/tests/browser/harness.mjs';
import { startBackend } from '../../devbackend/server.js';

const ROOT = fileURLToPath(new URL('../../', import.meta.url));
const PROXY_BINARY = process.env.TVR_PROXY_E2E_BINARY || `${ROOT}build/tests/tvr-proxy-e2e`;
export const RESPONSE_KEY = process.env.TVR_RESPONSE_KEY || 'Tvr4Dsk8';

// Resolves once the proxy says it listens; rejects when it exits first (the port is taken).
async function startProxy(target) {
  const child = spawn(PROXY_BINARY, [], { env: { ...process.env, TVR_PROXY_TARGET: target }, stdio: ['ignore', 'ignore', 'pipe'] });
  const lines = [];
  const exited = new Promise((resolve) => child.once('exit', resolve));
  await new Promise((resolve, reject) => {
    child.stderr.setEncoding('utf8').on('data', (text) => {
      lines.push(...text.split('\n').filter(Boolean));
      if (lines.includes('e2e proxy listening')) resolve();
    });
    exited.then((code) => reject(new Error(`the e2e proxy ended with ${code}:\n${lines.join('\n')}`)));
  });
  return { lines, close: () => { child.kill(); return exited; } };
}

// Options: `backend` (options of the substitute backend), `storage` (localStorage seeded
// before the client starts, raw text per key), `route` (hash route to open, default the
// start page), `bridge` (extra stub commands).
export async function startStack({ backend: backendOptions = {}, storage, route = '', bridge = {} } = {}) {
  await ensureDist();
  const backend = await startBackend({ port: 0, ...backendOptions });
  const proxy = await startProxy(backend.url);
  const site = await serveDir(fileURLToPath(new URL('../../web/dist', import.meta.url)));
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
