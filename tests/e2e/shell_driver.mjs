// Drives a shell executable inside the virtual display of xvfb-run: start, find the
// window, take screenshots, press keys, quit. Every started shell is killed when the
// test file ends.
import { after } from 'node:test';
import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function waitFor(what, check, timeoutMs = 30000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

const running = new Set();
after(() => { for (const child of running) child.kill('SIGKILL'); });

// Starts `binary` with the given data folder, proxy target and extra environment.
export function launchShell(binary, { target, dataHome, env = {} }) {
  const child = spawn(binary, [], {
    env: { ...process.env, TVR_PROXY_TARGET: target, XDG_DATA_HOME: dataHome, XDG_CACHE_HOME: join(dataHome, 'cache'), ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const out = { stdout: '', stderr: '' };
  child.stdout.on('data', (d) => { out.stdout += d; });
  child.stderr.on('data', (d) => { out.stderr += d; });
  running.add(child);
  const exited = new Promise((resolve) => child.on('exit', (code) => { running.delete(child); resolve(code); }));
  return { child, out, exited };
}

export const findWindow = () => waitFor('the main window', () => {
  try { return execFileSync('xdotool', ['search', '--onlyvisible', '--name', '^Tavrin$'], { encoding: 'utf8' }).trim().split('\n')[0]; }
  catch { return ''; }
});

export function windowGeometry(id) {
  const info = execFileSync('xwininfo', ['-id', id], { encoding: 'utf8' });
  return { width: Number(/Width: (\d+)/.exec(info)[1]), height: Number(/Height: (\d+)/.exec(info)[1]) };
}

export function pressKeys(id, ...keys) {
  execFileSync('xdotool', ['windowfocus', '--sync', id]);
  execFileSync('xdotool', ['key', '--window', id, ...keys]);
}

// Saves the window's picture and answers how many colours it holds: a blank or unpainted
// window has only a handful.
export function screenshot(id, file) {
  mkdirSync(dirname(file), { recursive: true });
  execFileSync('import', ['-window', id, file]);
  return Number(execFileSync('convert', [file, '-format', '%k', 'info:'], { encoding: 'utf8' }));
}

export async function quitShell(id, shell) {
  pressKeys(id, 'ctrl+q');
  return shell.exited;
}
