// Usage: node startup.mjs <product shell> <probe shell>; prints figures, never fails on them.
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { shellEnvironment } from '../../tests/e2e/shell_environment.mjs';

const RUNS = 5;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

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

// One start: milliseconds from spawn to the first request that reaches the upstream through
// the proxy, and the PSS one second later.
async function measure(binary) {
  let firstRequest = null;
  const upstream = createServer((req, res) => {
    firstRequest ??= performance.now();
    res.writeHead(200, { 'Content-Type': 'application/json' }).end('{"error_code":0}');
  });
  await new Promise((resolve) => upstream.listen(0, '127.0.0.1', resolve));
  const data = mkdtempSync(join(tmpdir(), 'tvr-bench-'));
  const started = performance.now();
  const child = spawn(binary, [], {
    env: shellEnvironment(`http://127.0.0.1:${upstream.address().port}`, data),
    stdio: 'ignore',
  });
  for (let waited = 0; firstRequest === null && waited < 30000; waited += 5) await sleep(5);
  await sleep(1000);
  const processes = descendants(child.pid);
  const pss = pssMegabytes(processes);
  // The web and network processes outlive a killed shell for a moment; end them all.
  for (const pid of processes) { try { process.kill(pid, 'SIGKILL'); } catch { /* gone */ } }
  await new Promise((resolve) => child.once('exit', resolve));
  await sleep(200);
  upstream.closeAllConnections();
  upstream.close();
  rmSync(data, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  return { startup: firstRequest === null ? NaN : firstRequest - started, pss };
}

for (const [label, binary] of [['client', process.argv[2]], ['trivial probe page', process.argv[3]]]) {
  const runs = [];
  for (let i = 0; i < RUNS; i += 1) runs.push(await measure(binary));
  console.log(`shell with ${label}: process start -> first page request ${median(runs.map((r) => r.startup)).toFixed(0)} ms (median of ${RUNS}), PSS after load ${median(runs.map((r) => r.pss)).toFixed(0)} MB (shell + web + network processes)`);
}
