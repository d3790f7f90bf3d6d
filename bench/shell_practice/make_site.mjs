// Build step: the bench shell's web root, made from the built client.
// Usage: node make_site.mjs <web dist> <out> <proxy port>
// A copy of the client whose index.html loads the bench page before the client's entry, with
// the bench page and the shared practice timing beside it, at the paths its imports name.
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

const index = readFileSync(join(dist, 'index.html'), 'utf8');
const entry = index.indexOf('<script type="module"');
if (entry < 0) {
  console.error(`make_site: no module entry script in ${join(dist, 'index.html')}`);
  process.exit(1);
}
const benchTags = `<meta name="tvr-bench-proxy" content="http://127.0.0.1:${port}">\n`
  + '<script type="module" src="/bench/shell_practice/page.mjs"></script>\n';
writeFileSync(join(out, 'index.html'), index.slice(0, entry) + benchTags + index.slice(entry));
