// One start of the bench shell: a backend of this script as the shell's proxy target, which
// tells the bench page its plan and takes its figures, and the shell on fresh data, cache and
// settings folders, in a process group of its own, so that its web and network processes end
// with it.
import { spawn } from 'node:child_process';
import { createServer, request } from 'node:http';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { text } from 'node:stream/consumers';
import { join } from 'node:path';
import { shellEnvironment } from '../../tests/e2e/shell_environment.mjs';

// The first WebKit start on a fresh machine builds the font cache; later ones take seconds.
const ROUND_TIMEOUT_MS = 600000;
const STDERR_KEPT = 4000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Sends the request on to `upstream` and its reply back; `tee(path, body)` sees the reply.
function forward(req, body, res, upstream, tee) {
  const out = request(new URL(req.url, upstream), { method: req.method, headers: req.headers }, (reply) => {
    const chunks = [];
    reply.on('data', (chunk) => chunks.push(chunk));
    reply.on('end', () => {
      const received = Buffer.concat(chunks);
      tee?.(new URL(req.url, 'http://x').pathname, received);
      res.writeHead(reply.statusCode, reply.headers).end(received);
    });
  });
  out.on('error', () => res.destroy());
  out.end(body);
}

// The round's backend: `plan` for the bench page, `figures`, which settles with what the page
// posts back, and every other call replied to by `replyFor(path, body)` (a bench call is
// /api/bench/<name>); when that gives undefined, the call goes on to `upstream` and its
// reply past `tee`.
async function startBackend({ plan, replyFor, upstream, tee }) {
  let deliver;
  const figures = new Promise((resolve) => { deliver = resolve; });
  const respond = async (req, res) => {
    const path = new URL(req.url, 'http://x').pathname;
    const body = await text(req);
    let reply;
    if (path === '/api/bench/plan') reply = plan;
    else if (path === '/api/bench/figures') {
      try {
        deliver(JSON.parse(body));
      } catch {
        deliver({ error: `unreadable figures: ${body.slice(0, 200)}` });
      }
      reply = { error_code: 0 };
    } else reply = await replyFor(path, body);
    if (reply === undefined && upstream) forward(req, body, res, upstream, tee);
    else res.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify(reply ?? { error_code: 0 }));
  };
  // A request cut off by the shell's end has nobody left to reply to.
  const server = createServer((req, res) => respond(req, res).catch(() => res.destroy()));
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const close = () => {
    server.closeAllConnections();
    return new Promise((resolve) => server.close(resolve));
  };
  return { url: `http://127.0.0.1:${server.address().port}`, figures, close };
}

function startShell(binary, target, dataHome, env) {
  const child = spawn(binary, [], {
    env: shellEnvironment(target, dataHome, env),
    stdio: ['ignore', 'ignore', 'pipe'],
    detached: true,
  });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr = (stderr + chunk).slice(-STDERR_KEPT); });
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve(`the shell exited (${signal || `status ${code}`}) before the figures came; the end of its standard error:\n${stderr.trim() || '(empty)'}`)));
  return { child, exited };
}

const groupAlive = (pid) => {
  try {
    process.kill(-pid, 0);
    return true;
  } catch {
    return false;
  }
};

async function stopShell({ child }) {
  try { process.kill(-child.pid, 'SIGKILL'); } catch { /* already gone */ }
  for (let waited = 0; groupAlive(child.pid) && waited < 10000; waited += 50) await sleep(50);
}

// One shell start: the page's figures for `plan`. `replyFor`, `upstream` and `tee` as for the
// backend; `env` is added to the shell's environment; `started(child)` sees the shell
// process before the page runs.
export async function round(binary, { plan, replyFor = () => undefined, upstream, tee, env = {}, started }) {
  const backend = await startBackend({ plan, replyFor, upstream, tee });
  const dataHome = mkdtempSync(join(tmpdir(), 'tvr-bench-practice-'));
  const shell = startShell(binary, backend.url, dataHome, env);
  started?.(shell.child);
  let timer;
  try {
    const outcome = await Promise.race([
      backend.figures,
      shell.exited.then((why) => { throw new Error(why); }),
      new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`no figures after ${ROUND_TIMEOUT_MS / 1000} s`)), ROUND_TIMEOUT_MS); }),
    ]);
    if (outcome.error) throw new Error(`the bench page: ${outcome.error}`);
    return outcome;
  } finally {
    clearTimeout(timer);
    await stopShell(shell);
    await backend.close();
    rmSync(dataHome, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  }
}

export const failed = (error) => `failed: ${String(error?.message || error).trim().split('\n').join(' | ')}`;
