// Build step: the bench shell's web root, made from the built client.
// Usage: node make_site.mjs <web dist> <out> <proxy port>
// A copy of the client that runs the bench page before the client's entry, with the bench page
// and the shared practice timing beside it, at the paths its imports name.
import { cpSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const [dist, out, port] = process.argv.slice(2);
if (!dist || !out || !/^\d+$/.test(port || '')) {
  console.error('usage: node make_site.mjs <web dist> <out> <proxy port>');
  process.exit(2);
}
const bench = fileURLToPath(new URL('..', import.meta.url));
const BENCH_FILES = ['shell_practice/page.mjs', 'shell_practice/long_session.mjs', 'screens/practice_timing.mjs', 'screens/practice_data.mjs'];

rmSync(out, { recursive: true, force: true });
cpSync(dist, out, { recursive: true });
for (const file of BENCH_FILES) cpSync(join(bench, file), join(out, 'bench', file));

// The page script loads the entry it names; it is pointed at a module that runs the bench page
// first and then imports the client's entry.
const index = readFileSync(join(dist, 'index.html'), 'utf8');
const entry = /data-entry="([^"]+)"/.exec(index);
if (!entry) {
  console.error(`make_site: no client entry named in ${join(dist, 'index.html')}`);
  process.exit(1);
}
writeFileSync(join(out, 'bench', 'start.mjs'), `import './shell_practice/page.mjs';\nimport '${entry[1]}';\n`);
const proxyTag = `<meta name="tvr-bench-proxy" content="http://127.0.0.1:${port}">\n`;
writeFileSync(join(out, 'index.html'), index.replace('</head>', `${proxyTag}</head>`).replace(entry[0], 'data-entry="/bench/start.mjs"'));
