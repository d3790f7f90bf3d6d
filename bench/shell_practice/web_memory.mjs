// The memory of a running shell's web process: its proportional set size, and what the
// engine's collector reports of its script heap (the shell started with JSC_logGC=1, which
// makes the collector log every collection on standard error).
import { readFileSync, readdirSync } from 'node:fs';

const field = (text, name) => Number(new RegExp(`^${name}:\\s+(\\d+)`, 'm').exec(text)?.[1]);

// The web content process started by the shell `shellPid`, or 0.
export function webProcessOf(shellPid) {
  for (const entry of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      // The name as the kernel keeps it, cut to 15 characters.
      if (readFileSync(`/proc/${entry}/comm`, 'utf8').trim() !== 'WebKitWebProces') continue;
      if (field(readFileSync(`/proc/${entry}/status`, 'utf8'), 'PPid') === shellPid) return Number(entry);
    } catch { /* gone meanwhile */ }
  }
  return 0;
}

export const pssMegabytes = (pid) => field(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'), 'Pss') / 1024;

// Reads the collector's log from `stream`: a collection starts with a line
// "[GC<heap>: START ... => FullCollection, ..." (or EdenCollection) and its last line ends
// "=> <size>kb, p=... END]". `afterFull` lists the heap size in MB after every full
// collection of the page's heap, in order (a worker's heap, when there is one, is another).
export function collectionLog(stream) {
  const kinds = new Map();
  const afterFull = [];
  let pageHeap = null;
  let rest = '';
  stream.setEncoding('utf8');
  stream.on('data', (chunk) => {
    const lines = (rest + chunk).split('\n');
    rest = lines.pop();
    for (const line of lines) {
      const start = /^\[GC<(\w+)>: START .*?=> (\w+)Collection/.exec(line);
      if (start) {
        // The first heap that collects is the page's: the web process starts no worker first.
        pageHeap ??= start[1];
        kinds.set(start[1], start[2]);
      }
      const end = /^\[GC<(\w+)>: .*=> (\d+)kb, p=[^\]]* END\]/.exec(line);
      if (end && end[1] === pageHeap && kinds.get(end[1]) === 'Full') afterFull.push(Number(end[2]) / 1024);
    }
  });
  return { afterFull };
}
