// The window keeps to the app, in the real shell with the embedded client: with the proxy's
// port taken the client says so and calls nobody; a web link in an explanation opens in the
// browser while the window stays on the question; a killed web process brings the client
// back; the web-page screen opens its frame. Screenshots are kept under TVR_ARTIFACTS.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer as createTcpServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startBackend } from '../../devbackend/server.js';
import {
  waitFor, sleep, settled, replied, lastSeq, launchShell, findWindow, startAtHome, clickPage, pressKeys, screenshot, assertRendered, artifacts, quitShell, runTool,
} from './shell_driver.mjs';

const binary = process.env.CLIENT_E2E_BINARY;
const proxyPort = Number(process.env.CLIENT_E2E_PROXY_PORT);

const calls = (backend, endpoint, since = 0) => backend.log.list({ path: endpoint }).filter((entry) => entry.seq > since);

// A stand-in for the system opener that writes down its arguments.
function fakeOpener(folder) {
  const bin = join(folder, 'bin');
  mkdirSync(bin, { recursive: true });
  writeFileSync(join(bin, 'xdg-open'), `#!/bin/sh\nprintf '%s\\n' "$#" "$1" >> "${join(folder, 'opened.txt')}"\n`);
  chmodSync(join(bin, 'xdg-open'), 0o755);
  return { env: { PATH: `${bin}:${process.env.PATH}` }, opened: () => existsSync(join(folder, 'opened.txt')) && readFileSync(join(folder, 'opened.txt'), 'utf8') };
}

// How many pixels of the screenshot have the orange of the port message's mark, which
// nothing else in the client uses.
const MARK_COLOUR = '#f0891a';
function markPixels(file) {
  return Number(runTool('convert', [file, '-fill', 'black', '+opaque', MARK_COLOUR, '-fill', 'white', '-opaque', MARK_COLOUR, '-format', '%[fx:mean*w*h]', 'info:']));
}

// The content process of the shell: WebKit starts it as a child of the shell's own process.
function webProcessOf(pid) {
  const children = runTool('ps', ['--ppid', String(pid), '-o', 'pid=,comm=']).trim().split('\n');
  const line = children.find((child) => child.includes('WebKitWebProces'));
  return line && Number(line.trim().split(/\s+/)[0]);
}

test('with the proxy port taken, the client says what to do and calls nobody, not even the port\'s holder', async (t) => {
  assert.ok(proxyPort > 0, 'CLIENT_E2E_PROXY_PORT must name the build\'s proxy port');
  const connections = [];
  // The previous shell may still be releasing the port as it exits.
  const blocker = await waitFor('the proxy port', () => new Promise((resolve) => {
    const server = createTcpServer((socket) => { connections.push(socket.remotePort); socket.destroy(); });
    server.once('error', () => resolve(null)).listen(proxyPort, '127.0.0.1', () => resolve(server));
  }), 10000);
  t.after(() => blocker.close());
  const backend = await startBackend({ port: 0 });
  after(() => backend.close());

  const shell = launchShell(binary, { target: backend.url, dataHome: mkdtempSync(join(tmpdir(), 'tvr-window-')) });
  const id = await findWindow(shell);
  await waitFor('the listen-failure line', () => shell.out.stderr.includes('desktop proxy listen failed: '));
  const shot = join(artifacts, 'window-01-port-taken.png');
  await waitFor('the message with its mark', () => {
    screenshot(id, shot);
    return markPixels(shot) > 1500;
  }, 60000);
  // What a client sends first goes out at once: the answer queue, the activation, the update
  // check. A client that keeps to the message sends nothing, so no event marks the end of
  // the wait: the pause gives a wrongly started client time to be caught.
  await sleep(3000);
  assert.deepEqual(connections, [], 'the holder of the port received nothing');
  assert.deepEqual(backend.log.list({}), [], 'nothing reached the backend either');
  assert.equal(await quitShell(id, shell), 0);
});

test('a web link in an explanation opens in the browser and the window stays on the question; a killed web process brings the client back', async () => {
  const backend = await startBackend({ port: 0, autoConfirmMs: 1000 });
  after(() => backend.close());
  const opener = fakeOpener(mkdtempSync(join(tmpdir(), 'tvr-window-')));
  const { shell, id } = await startAtHome(binary, backend, { env: opener.env });

  // Chapter point 1 opens at question 4; question 3 before it is answered, and its
  // explanation ends with a link to a web page.
  await settled(id, 'the chapter\'s question shown', { action: () => clickPage(id, 482, 658), until: () => replied(backend, 'questions/list') });
  await settled(id, 'question 3 shown', { action: () => pressKeys(id, 'Left') });
  assertRendered(id, 'window-02-explanation-link');
  clickPage(id, 120, 671);
  assert.equal(await waitFor('the opener', opener.opened), '1\nhttps://www.tavrin.app/guide/absorption?from=explain#factors\n');
  // The tap followed the link and nothing else: no quote sheet took the keys, so C opens the
  // card of the question screen, which is still there.
  await pressKeys(id, 'c');
  await waitFor('the card of the question', () => calls(backend, 'questions/card').length === 1);
  assert.doesNotMatch(shell.out.stderr, /navigation refused/);

  const webProcess = webProcessOf(shell.child.pid);
  assert.ok(webProcess, `a web process under the shell (${shell.child.pid})`);
  const since = lastSeq(backend);
  process.kill(webProcess, 'SIGKILL');
  await settled(id, 'home drawn again', { until: () => replied(backend, 'home_uni/index', { since }), timeoutMs: 90000 });
  assertRendered(id, 'window-03-client-back');
  assert.equal(shell.out.stderr.split('\n').filter((line) => line.startsWith('web process ')).join('\n'),
    'web process crashed; loading the client again');

  // The web-page screen: Mine, Settings, the user agreement. Its frame is let through to the
  // backend site (which the virtual desktop may not reach).
  await settled(id, 'the Mine tab shown', { action: () => clickPage(id, 602, 875) });
  await settled(id, 'the settings shown', { action: () => clickPage(id, 482, 362) });
  await settled(id, 'the web-page screen shown', { action: () => clickPage(id, 482, 335) });
  screenshot(id, join(artifacts, 'window-04-web-page-screen.png'));
  assert.doesNotMatch(shell.out.stderr, /navigation refused/);
  assert.equal(await quitShell(id, shell), 0);
});
