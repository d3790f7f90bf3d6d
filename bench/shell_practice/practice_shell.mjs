// Usage: node practice_shell.mjs <bench shell>; prints figures, never fails on them.
// The practice screen in the real shell: one start per round, each against this script's
// backend (the shell's proxy target), which tells the bench page what to measure and takes
// its figures. The page measures itself with the Chromium bench's code.
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { text } from 'node:stream/consumers';
import { join } from 'node:path';
import { bigQuestionSet } from '../screens/practice_data.mjs';
import { shellEnvironment } from '../../tests/e2e/shell_environment.mjs';
import { CARD_TOTAL, describeCard, describeClicks, practiceReply } from '../screens/practice_timing.mjs';

const MOVES = Number(process.env.BENCH_MOVES || 40);
// The first WebKit start on a fresh machine builds the font cache; later ones take seconds.
const ROUND_TIMEOUT_MS = 300000;
const ENGINE = 'in the shell (WebKitGTK, software rendering under Xvfb)';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The backend of one round: the practice replies for `set`, the round's `plan` for the bench
// page, and `figures`, which settles with what the page posts back.
async function startBackend(set, plan) {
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
    } else reply = practiceReply(set, path, body);
    res.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify(reply));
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

// Starts the shell in a process group of its own, so that its web and network processes end
// with it, on fresh data, cache and settings folders.
function startShell(binary, target, dataHome) {
  const child = spawn(binary, [], {
    env: shellEnvironment(target, dataHome),
    stdio: ['ignore', 'ignore', 'pipe'],
    detached: true,
  });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve(`the shell exited (${signal || `status ${code}`}) before the figures came; its standard error:\n${stderr.trim() || '(empty)'}`)));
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

// One shell start: the page's figures for `plan` against `set`.
async function round(binary, set, plan) {
  const backend = await startBackend(set, plan);
  const dataHome = mkdtempSync(join(tmpdir(), 'tvr-bench-practice-'));
  const shell = startShell(binary, backend.url, dataHome);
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

const failed = (error) => `failed: ${String(error?.message || error).trim().split('\n').join(' | ')}`;

const binary = process.argv[2];
// What the engine can time, as the page told it.
let engine;
for (const count of [200, 1000]) {
  let line;
  try {
    const figures = await round(binary, bigQuestionSet(count), { kind: 'moves', moves: MOVES });
    ({ engine } = figures);
    line = `next move: ${describeClicks(figures.moves, MOVES, 'moves')}; answer tap: ${describeClicks(figures.taps, MOVES / 2, 'taps')}; the page's clock ticks every ${engine.timerStep.toFixed(3)} ms`;
  } catch (error) {
    line = failed(error);
  }
  console.log(`practice screen ${ENGINE}, ${count} loaded questions: ${line}`);
}
// The card's figure that matters is its longest task, which only long-task timing shows.
let card;
if (!engine) card = 'failed: no start of the shell got as far as measuring';
else if (!engine.entryTypes.includes('longtask')) card = `left out: this engine has no long-task timing (it times ${engine.entryTypes.join(', ')})`;
else {
  try {
    card = describeCard((await round(binary, bigQuestionSet(200, CARD_TOTAL), { kind: 'card', total: CARD_TOTAL })).card);
  } catch (error) {
    card = failed(error);
  }
}
console.log(`answer card of ${CARD_TOTAL} questions ${ENGINE}: ${card}`);
