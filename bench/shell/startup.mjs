// Usage: node startup.mjs <product shell> <trivial-page shell>; prints figures, never fails on them.
//
// Three kinds of start, taken in turns in the same run so that the machine's load falls on
// all of them alike: the shell with a one-line page that calls the backend at once (the
// reference), the shell with the client on a fresh data folder, and the client signed in (a
// copy of a folder signed in once at the beginning, against the substitute backend). Each start is timed from its spawn:
// the shell's and the page's start-up marks, and the first request its upstream saw.
import { createServer } from 'node:http';
import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startBackend } from '../../devbackend/server.js';
import { measureStart } from './start_run.mjs';
import { signIn } from './signed_in.mjs';

const [client, trivialPage] = process.argv.slice(2);
const RUNS = Number(process.env.BENCH_RUNS) || 7;
const FIRST_REQUEST = 'first backend request';
// The filled home is on the screen first as the start picture (the markup last seen), then as the
// client's own screen from what the last session saw (it takes input from then on), then from the
// backend's replies.
const HOME_FILLED = 'home-filled';
const HOME_REFRESHED = 'home-refreshed';
// Read off the screen, in a window of the default size at the screen's corner: the practice
// card's first chapter row, away from the banner that turns by itself; the login's title under
// the consent popup's shade; the trivial page's one line. Every start is watched alike, so the
// watch weighs on each of them the same.
const HOME_ON_SCREEN = { mark: 'home on screen', region: { x: 120, y: 664, width: 720, height: 20 } };
const LOGIN_ON_SCREEN = { mark: 'login on screen', region: { x: 400, y: 212, width: 170, height: 26 } };
const LINE_ON_SCREEN = { mark: 'trivial page on screen', region: { x: 20, y: 48, width: 260, height: 22 } };
const TARGETS = { firstRequest: 1.05, filledHome: 1.1 };

const median = (values) => {
  const known = values.filter(Number.isFinite).sort((a, b) => a - b);
  return known.length ? known[Math.floor(known.length / 2)] : NaN;
};
const newFolder = () => mkdtempSync(join(tmpdir(), 'tvr-bench-'));

// An upstream that replies to every call at once, for starts timed to their first request.
async function trivialUpstream() {
  const requests = [];
  const server = createServer((req, res) => {
    requests.push({ path: req.url.split('?')[0], at: performance.now() });
    res.writeHead(200, { 'Content-Type': 'application/json' }).end('{"error_code":0}');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    requests: () => requests,
    close: () => { server.closeAllConnections(); server.close(); },
  };
}

// The substitute backend, whose log tells when each call arrived.
async function substituteUpstream() {
  const backend = await startBackend({ port: 0, autoConfirmMs: 300 });
  return {
    backend,
    url: backend.url,
    requests: () => backend.log.list({}).map((entry) => ({ path: entry.path, at: Date.parse(entry.time) - performance.timeOrigin })),
    close: () => backend.close(),
  };
}

const trivial = await trivialUpstream();
const substitute = await substituteUpstream();
const signedIn = newFolder();
await signIn(client, substitute.backend, signedIn);

const firstRequestSeen = (start) => start.requests.length > 0;
const kinds = [
  { label: 'trivial page', binary: trivialPage, upstream: trivial, folder: newFolder, finished: firstRequestSeen, watch: LINE_ON_SCREEN },
  { label: 'client', binary: client, upstream: trivial, folder: newFolder, finished: firstRequestSeen, watch: LOGIN_ON_SCREEN },
  {
    label: 'client signed in',
    binary: client,
    upstream: substitute,
    folder: () => { const folder = newFolder(); cpSync(signedIn, folder, { recursive: true }); return folder; },
    finished: (start) => HOME_REFRESHED in start.marks,
    watch: HOME_ON_SCREEN,
  },
];
const starts = new Map(kinds.map((kind) => [kind, []]));
for (let round = 0; round < RUNS; round += 1) {
  // The order turns each round, so no kind always follows the same other one.
  for (let i = 0; i < kinds.length; i += 1) {
    const kind = kinds[(round + i) % kinds.length];
    const dataHome = kind.folder();
    const start = await measureStart(kind.binary, { upstream: kind.upstream, dataHome, finished: kind.finished, watch: kind.watch });
    if (start.requests.length) start.marks[FIRST_REQUEST] = start.requests[0].at;
    starts.get(kind).push(start);
    rmSync(dataHome, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  }
}
trivial.close();
await substitute.close();
rmSync(signedIn, { recursive: true, force: true });

const markMedian = (kind, name) => median(starts.get(kind).map((start) => start.marks[name] ?? NaN));
const names = [...new Set(kinds.flatMap((kind) => starts.get(kind).flatMap((start) => Object.keys(start.marks))))];
// In the order of the longest start that has the mark.
const order = (name) => [...kinds].reverse().map((kind) => markMedian(kind, name)).find(Number.isFinite);
names.sort((a, b) => order(a) - order(b));

const cell = (value) => (Number.isFinite(value) ? value.toFixed(0) : '-').padStart(18);
console.log(`start-up timeline, ms since process start (median of ${RUNS} starts each, taken in turns):`);
console.log(`${'mark'.padEnd(40)}${kinds.map((kind) => kind.label.padStart(18)).join('')}`);
for (const name of names) console.log(`${name.padEnd(40)}${kinds.map((kind) => cell(markMedian(kind, name))).join('')}`);

const [reference, fresh, returning] = kinds;
// Beside the ratio of the medians, the median of each round's own ratio: the starts of one
// round are seconds apart, so a load that comes and goes weighs less on it.
function compare(what, kind, mark, referenceMark, target) {
  const value = markMedian(kind, mark);
  const referenceMs = markMedian(reference, referenceMark);
  const rounds = starts.get(kind).map((start, round) => start.marks[mark] / starts.get(reference)[round].marks[referenceMark]);
  const goal = target ? `; target <= ${target.toFixed(2)}x` : '';
  console.log(`${what}: ${value.toFixed(0)} ms | trivial page's ${referenceMark} ${referenceMs.toFixed(0)} ms | `
    + `${(value / referenceMs).toFixed(2)}x (per round ${median(rounds).toFixed(2)}x${goal})`);
}
compare('client, process start -> first backend request', fresh, FIRST_REQUEST, FIRST_REQUEST, TARGETS.firstRequest);
compare('client signed in, process start -> the client\'s own filled home painted, taking input', returning, HOME_FILLED, FIRST_REQUEST, TARGETS.filledHome);
compare('client signed in, process start -> filled home on the screen', returning, HOME_ON_SCREEN.mark, FIRST_REQUEST, TARGETS.filledHome);
compare('client signed in, process start -> home painted from the backend\'s replies', returning, HOME_REFRESHED, FIRST_REQUEST, TARGETS.filledHome);
// Pixels against pixels: the same engine's first paint of a line of text, reaching the screen.
compare('client signed in, process start -> filled home on the screen', returning, HOME_ON_SCREEN.mark, LINE_ON_SCREEN.mark);
compare('client, process start -> login on the screen', fresh, LOGIN_ON_SCREEN.mark, LINE_ON_SCREEN.mark);
const pss = (kind) => median(starts.get(kind).map((start) => start.pss)).toFixed(0);
console.log(`PSS after load (shell + web + network processes): client ${pss(fresh)} MB, trivial page ${pss(reference)} MB`);
