// One start of a shell for the start-up benchmark: its start-up marks (shell steps and page
// marks, from standard error when TVR_STARTUP_MARKS asks for them) and the requests its
// upstream saw, all in milliseconds since the spawn, and its PSS once the start is over.
import { spawn } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { shellEnvironment } from '../../tests/e2e/shell_environment.mjs';
import { sleep } from '../../tests/e2e/deadlines.mjs';

const MARK = /^startup mark (\S+) (\d+)$/;
const nowMicros = () => process.hrtime.bigint() / 1000n;
const WATCHER = fileURLToPath(new URL('../../tests/e2e/watch_region.py', import.meta.url));
const WATCH_EVERY_MS = 5;

// Reads a region of the screen until stopped: `stop()` resolves to the region's changes,
// [monotonic ms, picture number] each.
async function watchScreen({ x, y, width, height }, limitMs) {
  const watch = spawn('python3', [WATCHER, 0, x, y, width, height, limitMs, WATCH_EVERY_MS].map(String), { stdio: ['ignore', 'pipe', 'pipe'] });
  let stdout = '';
  let stderr = '';
  watch.stdout.on('data', (chunk) => { stdout += chunk; });
  watch.stderr.on('data', (chunk) => { stderr += chunk; });
  const exited = new Promise((resolve) => watch.once('exit', resolve));
  for (let waited = 0; !stdout.startsWith('watching\n'); waited += 5) {
    if (watch.exitCode !== null || waited > 20000) throw new Error(`the screen watch did not start: ${stderr}`);
    await sleep(5);
  }
  return {
    async stop() {
      watch.kill('SIGTERM');
      await exited;
      return JSON.parse(stdout.slice('watching\n'.length)).changes;
    },
  };
}

// When the region first showed the picture it ends with, in ms since `sinceMicros`.
function firstShowingLast(changes, sinceMicros) {
  const last = changes.at(-1)?.[1];
  const first = changes.find(([, picture]) => picture === last);
  return first ? first[0] - Number(sinceMicros) / 1000 : NaN;
}

function descendants(pid) {
  const children = new Map();
  for (const entry of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch { /* gone meanwhile */ }
  }
  const all = [pid];
  for (let i = 0; i < all.length; i += 1) all.push(...(children.get(all[i]) || []));
  return all;
}

function pssMegabytes(pids) {
  let kilobytes = 0;
  for (const pid of pids) {
    try { kilobytes += Number(/^Pss:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))[1]); } catch { /* gone */ }
  }
  return kilobytes / 1024;
}

// Starts `binary` against `upstream` ({ url, requests(): [{ path, at }] } with `at` in
// milliseconds of performance.now()) on the data folder `dataHome` with `env` added, and ends
// it once `finished(start)` holds (or after `limitMs`) and the page has had `settleMs` to load.
// `start.marks` maps each mark to its first time; `start.requests` lists what the upstream saw.
// With `watch` ({ mark, region }), the screen's `region` is read meanwhile, and `mark` is when
// it first showed what it ends with: the pixels themselves, not the page's word for them.
export async function measureStart(binary, { upstream, dataHome, env = {}, finished, limitMs = 30000, settleMs = 1000, watch }) {
  const start = { marks: {}, requests: [], pss: NaN };
  const screen = watch && await watchScreen(watch.region, limitMs + settleMs + 5000);
  const spawnedMicros = nowMicros();
  const spawnedMs = performance.now();
  const child = spawn(binary, [], {
    env: shellEnvironment(upstream.url, dataHome, { ...env, TVR_STARTUP_MARKS: '1' }),
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let pending = '';
  child.stderr.on('data', (chunk) => {
    const lines = (pending + chunk).split('\n');
    pending = lines.pop();
    for (const line of lines) {
      const found = MARK.exec(line);
      if (found && !(found[1] in start.marks)) start.marks[found[1]] = Number(BigInt(found[2]) - spawnedMicros) / 1000;
    }
  });
  const exited = new Promise((resolve) => child.once('exit', resolve));
  const seen = () => {
    start.requests = upstream.requests().filter((request) => request.at >= spawnedMs)
      .map((request) => ({ path: request.path, at: request.at - spawnedMs }));
    return finished(start);
  };
  for (let waited = 0; !seen() && waited < limitMs; waited += 5) await sleep(5);
  await sleep(settleMs);
  seen();
  if (screen) start.marks[watch.mark] = firstShowingLast(await screen.stop(), spawnedMicros);
  const processes = descendants(child.pid);
  start.pss = pssMegabytes(processes);
  // The web and network processes outlive a killed shell for a moment; end them all.
  for (const pid of processes) { try { process.kill(pid, 'SIGKILL'); } catch { /* gone */ } }
  await exited;
  await sleep(200);
  return start;
}
