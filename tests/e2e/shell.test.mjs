// The real shell executable in a virtual display: window geometry, start-up line, bridge,
// native commands, the proxy road to a local upstream, persistence and exit status.
// Run under xvfb-run with SHELL_E2E_BINARY (a shell whose asset store holds shell_page/).
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, writeFileSync, readFileSync, chmodSync, existsSync, readdirSync } from 'node:fs';
import { createServer } from 'node:http';
import { createServer as createTcpServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import {
  waitFor, launchShell, findWindow, firstStartMs, mainWindowCount, windowGeometry, pressKeys, clickPage, quitShell, exitOf, runTool, focusedWindow,
} from './shell_driver.mjs';

const binary = process.env.SHELL_E2E_BINARY;
const responseKey = process.env.SHELL_E2E_KEY;
const proxyPort = Number(process.env.SHELL_E2E_PROXY_PORT);
// The probe page has the content policy refuse a script and a picture on purpose.
const quitProbe = async (id, shell) => {
  await pressKeys(id, 'ctrl+q');
  return exitOf(shell, 'Ctrl+Q');
};
const launch = ({ upstream, dataHome, openerBin }) =>
  launchShell(binary, { target: upstream, dataHome, env: { PATH: `${openerBin}:${process.env.PATH}` } });
// Records what reaches it through the proxy; serves its own address, the foreign frame, a page
// for the main frame, one it hangs up on and a request that never ends.
async function startUpstream() {
  const reports = [];
  const keys = [];
  const server = createServer((req, res) => {
    let body = '';
    req.on('data', (chunk) => { body += chunk; });
    req.on('end', () => {
      if (req.url.startsWith('/api/key')) {
        keys.push(new URL(req.url, 'http://x').searchParams.get('combo'));
        res.writeHead(200, { 'Content-Type': 'application/json' }).end('{"error_code":0}');
      } else if (req.url.startsWith('/api/report')) {
        reports.push({ url: req.url, headers: req.headers, report: JSON.parse(body) });
        res.writeHead(200, { 'Content-Type': 'application/json' }).end('{"error_code":0}');
      } else if (req.url === '/api/base') {
        res.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify({ base }));
      } else if (req.url === '/api/elsewhere') {
        res.writeHead(200, { 'Content-Type': 'text/html' }).end('<p>a page the main frame must not show</p>');
      } else if (req.url === '/api/dropped') {
        req.socket.destroy();
      } else if (req.url === '/api/frame') {
        res.writeHead(200, { 'Content-Type': 'text/html' }).end(`<script>
          let reply;
          try {
            reply = window.webkit.messageHandlers.tvrInvoke.postMessage({ cmd: 'get_encrypted_key', args: {}, token: '' })
              .then((value) => ({ leaked: value }), (error) => ({ refused: String(error.message || error) }));
          } catch (error) { reply = Promise.resolve({ refused: 'no handler: ' + error }); }
          reply.then((result) => parent.postMessage(result, '*'));
        </script>`);
      }
      // /api/hang is left unanswered on purpose.
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = `http://127.0.0.1:${server.address().port}`;
  const close = () => { server.closeAllConnections(); server.close(); };
  after(close);
  return { reports, keys, base, close };
}

function fakeOpener(folder) {
  const bin = join(folder, 'bin');
  mkdirSync(bin, { recursive: true });
  const script = join(bin, 'xdg-open');
  writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$#" "$1" >> "${join(folder, 'opened.txt')}"\n`);
  chmodSync(script, 0o755);
  return bin;
}

function sizeHints(id) {
  const hints = runTool('xprop', ['-id', id, 'WM_NORMAL_HINTS']);
  const pair = (label) => /(\d+) by (\d+)/.exec(hints.split('\n').find((l) => l.includes(label))).slice(1).map(Number);
  return { min: pair('minimum size'), max: pair('maximum size') };
}

test('the shell serves its page, replies to commands for it alone, proxies, persists and exits cleanly', async () => {
  assert.ok(binary && existsSync(binary), 'SHELL_E2E_BINARY must name the built probe shell');
  const upstream = await startUpstream();
  const folder = mkdtempSync(join(tmpdir(), 'tvr-shell-'));
  const openerBin = fakeOpener(folder);
  const dataHome = join(folder, 'data');

  const first = launch({ upstream: upstream.base, dataHome, openerBin });
  const id = await findWindow(first);
  const { report } = await waitFor('the first report', () => upstream.reports[0], firstStartMs);

  assert.equal(first.out.stderr.split('\n')[0], `desktop proxy target: ${upstream.base}`);
  assert.equal(report.origin, 'tvr://localhost');
  assert.deepEqual([report.width, report.height], [964, 900], 'the web view gets the configured inner size');
  assert.equal(report.chunk, 'chunk loaded');
  assert.equal(report.bridges, true);
  assert.deepEqual(report.keyInternal, { value: responseKey });
  assert.deepEqual(report.keyPublic, { value: responseKey });
  assert.deepEqual(report.openQuoted, { value: null });
  assert.deepEqual(report.openFile, { error: 'only http and https urls can be opened' });
  assert.match(report.openMissing.error, /`url`/);
  assert.match(report.openNumber.error, /`url`/);
  assert.match(report.unknown.error, /no_such_command/);
  assert.equal(report.storedBefore, null);
  assert.ok(report.frame.refused, `a foreign frame must be refused, got ${JSON.stringify(report.frame)}`);
  assert.equal(report.proxyListening, true);

  // The content policy holds, and what it refuses is logged without the address's query.
  assert.equal(report.inlineScriptRan, false, 'an inline script must not run');
  await waitFor('the refused picture logged', () => first.out.stderr.includes('content security policy refused img-src: http://127.0.0.1:1/refused.png\n'));
  assert.match(first.out.stderr, /^content security policy refused script-src(-elem)?: inline$/m);
  assert.ok(!first.out.stderr.includes('probe-secret'), 'no query in the log');
  // Navigations away from the app are refused with a line each; the page stays (it reports Ctrl+A below).
  await pressKeys(id, 'n');
  await waitFor('the refused navigations', () => first.out.stderr.includes('navigation refused: tvr://elsewhere/\n')
    && first.out.stderr.includes(`navigation refused: ${upstream.base}/api/elsewhere\n`)
    && first.out.stderr.includes(`navigation refused: ${upstream.base}/api/dropped\n`));

  const opened = await waitFor('the opener', () => existsSync(join(folder, 'opened.txt')) && readFileSync(join(folder, 'opened.txt'), 'utf8'));
  assert.equal(opened, '1\nhttps://example.test/a b?q="x";echo pwned\n', 'one argument, passed unchanged');
  // The opener has written its line but may not have exited yet; the shell must then reap it.
  const zombies = () => readdirSync('/proc').filter((pid) => /^\d+$/.test(pid)).filter((pid) => {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      return fields[0] === 'Z' && Number(fields[1]) === first.child.pid;
    } catch { return false; }
  });
  await waitFor('the opener reaped by the shell, no zombie left behind', () => zombies().length === 0, 10000);

  const initial = windowGeometry(id);
  const hints = sizeHints(id);
  const menuHeight = initial.height - 900;
  assert.equal(initial.width, 964);
  assert.ok(menuHeight >= 0 && menuHeight < 60, `menu bar height ${menuHeight}`);
  assert.deepEqual(hints.min, [492, 825 + menuHeight]);
  assert.deepEqual(hints.max, [964, 1124 + menuHeight]);
  // Without a window manager the toolkit itself pulls a resized window back within its limits.
  const settlesAt = async (request, expected) => {
    runTool('xdotool', ['windowsize', id, ...request]);
    const same = (size) => size.width === expected.width && size.height === expected.height;
    await waitFor(`the window to settle at ${expected.width}x${expected.height}`, () => same(windowGeometry(id)), 5000);
  };
  await settlesAt(['2000', '2000'], { width: 964, height: 1124 + menuHeight });
  await settlesAt(['100', '100'], { width: 492, height: 825 + menuHeight });

  await pressKeys(id, 'ctrl+a');
  await waitFor('the page to see Ctrl+A', () => upstream.keys.includes('ctrl-a'));
  // A new window that the user's click asks for opens in the browser, through the same opener.
  clickPage(id, 100, 50, 825);
  await waitFor('the new window handed to the opener',
    () => readFileSync(join(folder, 'opened.txt'), 'utf8').endsWith('\n1\nhttps://example.test/new-window?from=probe\n'));

  assert.equal(await quitProbe(id, first), 0, 'quitting ends with status 0 while a backend call still hangs');
  assert.equal(first.out.stdout, '', 'nothing on standard output');

  // Same data folder: local storage written by the first run is read back.
  const second = launch({ upstream: upstream.base, dataHome, openerBin });
  const secondId = await findWindow(second);
  const { report: again } = await waitFor('the second report', () => upstream.reports[1]);
  assert.equal(again.storedBefore, '1');
  assert.equal(await quitProbe(secondId, second), 0);
  upstream.close();
});

const settingsFile = (dataHome) => join(dataHome, 'config', 'app.tavrin.tavro.desktop', 'settings.ini');
const near = (value, expected) => Math.abs(value - expected) <= 1;

test('keys reach the page, zoom and size are remembered, and a second start only raises the window', async () => {
  const upstream = await startUpstream();
  const folder = mkdtempSync(join(tmpdir(), 'tvr-shell-'));
  const openerBin = fakeOpener(folder);
  const dataHome = join(folder, 'data');
  const widths = () => upstream.keys.filter((key) => key.startsWith('width-')).map((key) => Number(key.slice(6)));

  const first = launch({ upstream: upstream.base, dataHome, openerBin });
  const id = await findWindow(first);
  await waitFor('the first report', () => upstream.reports[0], firstStartMs);
  const menuHeight = windowGeometry(id).height - 900;

  // Practice screens answer plain keys; no menu shortcut may take one of them.
  const plain = { a: 'a', H: 'H', 1: '1', 8: '8', Return: 'Enter', Left: 'ArrowLeft', Down: 'ArrowDown', Escape: 'Escape', question: '?', c: 'c', f: 'f' };
  await pressKeys(id, ...Object.keys(plain));
  await waitFor('the page to see every plain key', () => Object.values(plain).every((key) => upstream.keys.includes(key)));

  runTool('xdotool', ['windowsize', id, '700', String(1000 + menuHeight)]);
  await waitFor('the page laid out 700 wide', () => widths().includes(700), 20000);
  // In twice (Ctrl+= and Ctrl++), out once: 110 %, and the page's CSS width shrinks with it.
  await pressKeys(id, 'ctrl+equal');
  await pressKeys(id, 'ctrl+plus');
  await waitFor('the page zoomed to 120 %', () => near(widths().at(-1), 700 / 1.2), 20000);
  await pressKeys(id, 'ctrl+minus');
  await waitFor('the page zoomed to 110 %', () => near(widths().at(-1), 700 / 1.1), 20000);
  assert.equal(await quitProbe(id, first), 0);
  assert.match(readFileSync(settingsFile(dataHome), 'utf8'), /zoom_percent=110[\s\S]*width=700\nheight=1000/);

  const second = launch({ upstream: upstream.base, dataHome, openerBin });
  const secondId = await findWindow(second);
  const { report } = await waitFor('the second report', () => upstream.reports[1]);
  assert.deepEqual(windowGeometry(secondId), { width: 700, height: 1000 + menuHeight }, 'the size of the last run');
  assert.ok(near(report.width, 700 / 1.1), `the zoom of the last run, page width ${report.width}`);
  await pressKeys(secondId, 'ctrl+0');
  await waitFor('the page back at 100 %', () => widths().at(-1) === 700, 20000);

  // Without a window manager, bringing the window to the front gives it the input focus.
  runTool('xdotool', ['windowfocus', runTool('xdotool', ['search', '--maxdepth', '0', '--name', '']).trim().split('\n')[0]]);
  await waitFor('the focus to leave the shell', () => focusedWindow() !== secondId, 20000);
  const third = launch({ upstream: upstream.base, dataHome, openerBin });
  await waitFor('the second start to end', () => third.status !== undefined, 60000);
  assert.equal(third.status, 0, 'the second start ends with status 0');
  assert.equal(third.out.stderr, `desktop proxy target: ${upstream.base}\n`, 'no second proxy, no second window');
  await waitFor('the running window to come to the front', () => focusedWindow() === secondId, 20000);
  assert.equal(mainWindowCount(), 1);

  // Ended by the desktop session rather than by Quit: the size is still saved.
  runTool('xdotool', ['windowsize', secondId, '800', String(1000 + menuHeight)]);
  await waitFor('the page laid out 800 wide', () => widths().at(-1) === 800, 20000);
  second.child.kill('SIGTERM');
  assert.equal(await exitOf(second, 'SIGTERM'), 0, 'SIGTERM ends the shell like Quit');
  assert.match(readFileSync(settingsFile(dataHome), 'utf8'), /zoom_percent=100[\s\S]*width=800\nheight=1000/);
  upstream.close();
});

test('with the proxy port taken the window still opens after the listen-failure line', async (t) => {
  // The previous shell may still be releasing the port as it exits.
  const blocker = await waitFor('the proxy port', () => new Promise((resolve) => {
    const server = createTcpServer();
    server.once('error', () => resolve(null)).listen(proxyPort, '127.0.0.1', () => resolve(server));
  }), 10000);
  t.after(() => blocker.close());
  const folder = mkdtempSync(join(tmpdir(), 'tvr-shell-'));
  const dataHome = join(folder, 'data');
  // A damaged settings file costs one line and leaves the configured size.
  mkdirSync(dirname(settingsFile(dataHome)), { recursive: true });
  writeFileSync(settingsFile(dataHome), '[view\nzoom_percent=\u0000lots\n');
  const run = launch({ upstream: '', dataHome, openerBin: fakeOpener(folder) });
  const id = await findWindow(run);
  await waitFor('the listen-failure line', () => run.out.stderr.includes('desktop proxy listen failed: '));
  const [targetLine, ...rest] = run.out.stderr.trimEnd().split('\n');
  assert.equal(targetLine, 'desktop proxy target: ', 'an empty target is printed as set');
  assert.equal(rest.length, 2, run.out.stderr);
  assert.equal(rest.filter((line) => /^desktop proxy listen failed: /.test(line)).length, 1);
  assert.equal(rest.filter((line) => line.startsWith(`ignoring damaged settings file ${settingsFile(dataHome)}: `)).length, 1);
  assert.equal(windowGeometry(id).width, 964);
  assert.equal(await quitShell(id, run), 0);
});
