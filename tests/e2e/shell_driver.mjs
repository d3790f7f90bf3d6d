// Drives a shell executable inside the virtual display of xvfb-run: start, find the
// window, take screenshots, press keys, quit. Every started shell is killed when the
// test file ends.
import { after } from 'node:test';
import { spawn, execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { shellEnvironment } from './shell_environment.mjs';
import { sleep, within } from './deadlines.mjs';

export { sleep, within, fetchJson } from './deadlines.mjs';

// Polls `check` until it returns something truthy; a check that never settles counts
// against the same deadline.
export async function waitFor(what, check, timeoutMs = 30000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await within(Promise.resolve().then(check), Math.max(deadline - Date.now(), 1), what);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out after ${Math.round(timeoutMs / 1000)} s waiting for ${what}`);
    await sleep(100);
  }
}

// Runs an X tool (or any short command) and returns its standard output. A tool that
// blocks (xclip on a selection nobody serves, xdotool waiting on a window) is killed after
// `timeoutMs`, and the failure names the command.
export function runTool(command, args, { timeoutMs = 20000, encoding = 'utf8', maxBuffer } = {}) {
  try {
    return execFileSync(command, args, { encoding, maxBuffer, timeout: timeoutMs, killSignal: 'SIGKILL', stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (error) {
    const why = error.code === 'ETIMEDOUT' ? `did not finish within ${timeoutMs / 1000} s` : `failed: ${String(error.stderr || error.message).trim()}`;
    throw new Error(`${command} ${args.join(' ')} ${why}`);
  }
}

const running = new Set();
after(() => { for (const child of running) child.kill('SIGKILL'); });

// Starts `binary` with its data, cache and settings folders under `dataHome`, the proxy
// target and extra environment.
export function launchShell(binary, { target, dataHome, env = {} }) {
  const child = spawn(binary, [], { env: shellEnvironment(target, dataHome, env), stdio: ['ignore', 'pipe', 'pipe'] });
  const out = { stdout: '', stderr: '' };
  child.stdout.on('data', (d) => { out.stdout += d; });
  child.stderr.on('data', (d) => { out.stderr += d; });
  running.add(child);
  const shell = { child, out, status: undefined };
  shell.exited = new Promise((resolve) => child.on('exit', (code) => {
    running.delete(child);
    shell.status = code;
    resolve(code);
  }));
  return shell;
}

// The first WebKit start on a fresh machine builds the font cache and launches the web
// process for the first time, which has taken more than 30 s; later starts take about one.
export const firstStartMs = 180000;
const laterStartMs = 60000;
let windowsSeen = 0;

// The ids of the visible windows whose title matches `name` (a regular expression).
export function visibleWindows(name) {
  try { return runTool('xdotool', ['search', '--onlyvisible', '--name', name]).trim().split('\n').filter(Boolean); }
  catch { return []; }
}

const visibleMainWindows = () => visibleWindows('^Tavrin$');

// The id of the shell's main window. Fails at once when the shell exits first, and says on
// time-out how long it waited and what the shell wrote, so that a slow first start is told
// apart from a broken one.
export async function findWindow(shell) {
  const timeoutMs = windowsSeen === 0 ? firstStartMs : laterStartMs;
  const started = Date.now();
  const deadline = started + timeoutMs;
  for (;;) {
    const [id] = visibleMainWindows();
    if (id) { windowsSeen += 1; return id; }
    if (shell.status !== undefined) throw new Error(`the shell exited with status ${shell.status} before its main window appeared; its standard error:\n${shell.out.stderr}`);
    if (Date.now() > deadline) {
      const kind = windowsSeen === 0 ? 'first start on this machine, which includes the web view\'s first launch' : 'a later start';
      throw new Error(`timed out after ${Math.round((Date.now() - started) / 1000)} s waiting for the main window (${kind}); the shell is still running; its standard error:\n${shell.out.stderr || '(empty)'}`);
    }
    await sleep(100);
  }
}

// Every visible main window, to tell one window from two.
export const mainWindowCount = () => visibleMainWindows().length;

export function windowGeometry(id) {
  const info = runTool('xwininfo', ['-id', id]);
  return { width: Number(/Width: (\d+)/.exec(info)[1]), height: Number(/Height: (\d+)/.exec(info)[1]) };
}

// Clicks a point of the page, given in page pixels: the menu bar sits above a page of
// `pageHeight` pixels (the window's initial content height).
export function clickPage(id, x, y, pageHeight = 900) {
  const menuHeight = windowGeometry(id).height - pageHeight;
  runTool('xdotool', ['mousemove', '--window', id, String(x), String(y + menuHeight), 'click', '1']);
}

// Turns the mouse wheel down `notches` times over a point of the page (given as for clickPage).
export function wheelDownOnPage(id, x, y, notches, pageHeight = 900) {
  const menuHeight = windowGeometry(id).height - pageHeight;
  runTool('xdotool', ['mousemove', '--window', id, String(x), String(y + menuHeight), 'click', '--repeat', String(notches), '--delay', '100', '5']);
}

export const focusedWindow = () => runTool('xdotool', ['getwindowfocus', '-f']).trim();

// Gives `id` the input focus and checks that it arrived. Keys are then sent through XTEST to
// the focused window, never addressed to `id`: xdotool addresses a window that has lost the
// focus by XSendEvent, which fails once the window is gone (Ctrl+Q closes it between the
// press and the release of Q) and leaves the key held down in the display.
export async function focusWindow(id) {
  await waitFor(`the input focus on window ${id}`, () => {
    if (focusedWindow() === id) return true;
    runTool('xdotool', ['windowfocus', id]);
    return false;
  }, 10000);
}

export async function pressKeys(id, ...keys) {
  await focusWindow(id);
  runTool('xdotool', ['key', ...keys]);
}

// Types `text` into the focused control of window `id`, a key every `delayMs`.
export async function typeText(id, text, delayMs = 40) {
  await focusWindow(id);
  runTool('xdotool', ['type', '--delay', String(delayMs), text], { timeoutMs: 20000 + text.length * delayMs });
}

// Saves the window's picture and returns how many colours it holds: a blank or unpainted
// window has only a handful.
export function screenshot(id, file) {
  mkdirSync(dirname(file), { recursive: true });
  runTool('import', ['-window', id, file]);
  return Number(runTool('convert', [file, '-format', '%k', 'info:']));
}

const watcher = fileURLToPath(new URL('./watch_region.py', import.meta.url));

// Starts watch_region.py on a region of the window (window pixels) for at most `ms` and
// resolves once it has read its first frame. `changes` counts the changes seen so far and
// `lastChangeAt` tells when the last was seen, for a watch started `live`.
async function startWatch(id, { x, y, width, height }, ms, { live = false, everyMs = 20 } = {}) {
  const args = [watcher, id, x, y, width, height, ms, everyMs, ...(live ? ['live'] : [])];
  const watch = spawn('python3', args.map(String), { stdio: ['ignore', 'pipe', 'pipe'] });
  running.add(watch);
  const seen = { stdout: '', stderr: '', changes: 0, lastChangeAt: 0 };
  watch.stdout.on('data', (d) => {
    seen.stdout += d;
    const changes = seen.stdout.split('\n').filter((line) => line === 'changed').length;
    if (changes > seen.changes) Object.assign(seen, { changes, lastChangeAt: Date.now() });
  });
  watch.stderr.on('data', (d) => { seen.stderr += d; });
  seen.ended = new Promise((resolve) => watch.on('exit', (code) => { running.delete(watch); resolve(code); }));
  seen.stop = () => { watch.kill('SIGTERM'); return within(seen.ended, 10000, `the watch of window ${id} to stop`); };
  const region = `${width}x${height}+${x}+${y}`;
  await waitFor(`the watch of ${region} to read its first frame`, () => {
    if (watch.exitCode !== null) throw new Error(`the watch of ${region} ended early: ${seen.stderr}`);
    return seen.stdout.startsWith('watching\n');
  }, 20000);
  return seen;
}

// Watches a region of the page (page pixels, as for clickPage) for `ms` and returns how many
// different pictures it showed: playing media changes its region many times, a player that
// failed or never started shows one or two. `start` (a click that starts the media, say) runs
// once the watch has read its first frame, so a short clip is seen from its beginning.
export async function distinctPictures(id, { x, y, width, height }, ms, start = () => {}, pageHeight = 900) {
  const menuHeight = windowGeometry(id).height - pageHeight;
  const watch = await startWatch(id, { x, y: y + menuHeight, width, height }, ms);
  start();
  const region = `${width}x${height}+${x}+${y}`;
  const code = await within(watch.ended, ms + 30000, `the watch of ${region} to end`);
  assert.equal(code, 0, `the watch of ${region} failed: ${watch.stderr}`);
  const { frames, pictures } = JSON.parse(watch.stdout.slice('watching\n'.length));
  assert.ok(frames >= ms / 200, `the watch read the region often enough to judge (${frames} frames in ${ms} ms)`);
  return pictures;
}

// Waits until the window shows what the next step needs: `action` (a click or key press) runs
// once a watch of the whole window has read its first frame, `until` (the reply to a request
// the action sends, say) is awaited next, and then the picture must have changed since the
// action and held still for `stillMs`, counted from when `until` held. Without an action only
// stillness after `until` is asked for. The still time stays under the half second a caret
// blinks and the second an exam clock ticks.
export async function settled(id, what, { action, until, stillMs = 500, timeoutMs = 30000 } = {}) {
  const deadline = Date.now() + timeoutMs;
  if (!action) await until?.();
  const watch = await startWatch(id, { x: 0, y: 0, ...windowGeometry(id) }, timeoutMs + 10000, { live: true, everyMs: 100 });
  const before = watch.changes;
  try {
    if (action) {
      await action();
      await until?.();
    }
    const from = Date.now();
    const changedEnough = () => !action || watch.changes > before;
    await waitFor(what, () => changedEnough() && Date.now() - Math.max(from, watch.lastChangeAt) >= stillMs,
      Math.max(deadline - Date.now(), stillMs + 1000)).catch((error) => {
      const why = changedEnough() ? `the window changed ${watch.changes - before} times` : 'the window never changed';
      throw new Error(`${error.message} (${why})`);
    });
  } finally {
    await watch.stop();
  }
}

// Where screenshots of the client runs are kept.
export const artifacts = process.env.TVR_ARTIFACTS || mkdtempSync(join(tmpdir(), 'tvr-artifacts-'));

// Keeps a screenshot under `artifacts` and checks that it shows a painted screen.
export function assertRendered(id, name) {
  const colours = screenshot(id, join(artifacts, `${name}.png`));
  assert.ok(colours > 200, `${name}.png shows a rendered screen (${colours} colours)`);
}

// The sequence number of the backend's latest logged request, to count requests from.
export const lastSeq = (backend) => Math.max(0, ...backend.log.list({}).map((entry) => entry.seq));

// Resolves once the backend has answered `count` requests to `endpoint` logged after `since`
// (a sequence number): what the client does with the reply can follow.
export const replied = (backend, endpoint, { since = 0, count = 1, timeoutMs = 60000 } = {}) => waitFor(`the reply to ${endpoint}`,
  () => backend.log.list({ path: endpoint, since }).filter((entry) => entry.status !== undefined).length >= count, timeoutMs);

// Starts `binary` on fresh folders against the substitute `backend` (with `env` added to its
// environment), accepts the agreements and waits for the signed-in home; returns the shell
// and its window id.
export async function startAtHome(binary, backend, { env } = {}) {
  const shell = launchShell(binary, { target: backend.url, dataHome: mkdtempSync(join(tmpdir(), 'tvr-shell-')), env });
  const id = await findWindow(shell);
  const answered = (endpoint) => backend.log.list({ path: endpoint }).some((entry) => entry.status !== undefined);
  // The consent popup's button takes the Return once the popup is drawn.
  await settled(id, 'the consent popup drawn', { until: () => waitFor('the start flow', () => answered('devices/active'), firstStartMs), timeoutMs: firstStartMs });
  // Home is ready for clicks once the login toast, which takes them while it shows, is gone.
  await settled(id, 'home drawn after the login', {
    action: () => pressKeys(id, 'Return'),
    until: () => waitFor('the signed-in home', () => answered('home_uni/exam_menu') || answered('home/exam_menu_v6'), 60000),
    stillMs: 1000,
    timeoutMs: 90000,
  });
  return { shell, id };
}

// The shell's exit status, or a failure after `timeoutMs` that says what should have ended
// it and what the shell wrote.
export function exitOf(shell, cause, timeoutMs = 20000) {
  return within(shell.exited, timeoutMs, `the shell to exit after ${cause}`).catch((error) => {
    throw new Error(`${error.message}; its standard error:\n${shell.out.stderr || '(empty)'}`);
  });
}

// Quits with Ctrl+Q and returns the exit status. The shell logs every load that the content
// policy of its pages refused: a page of the client must have had none.
export async function quitShell(id, shell) {
  await pressKeys(id, 'ctrl+q');
  const status = await exitOf(shell, 'Ctrl+Q');
  assert.doesNotMatch(shell.out.stderr, /^content security policy refused .*$/m, 'the content policy refused nothing the page loaded');
  return status;
}
