// Runs every *.spec.mjs beside this file in one Chromium and exits non-zero on failure.
// A spec module's default export receives the suite and registers tests with
// suite.test(name, async (context) => …) and clean-ups with suite.after(fn); the
// context holds the browser.
import { readdir } from 'node:fs/promises';
import { createSuite, launchBrowser } from './harness.mjs';

const here = new URL('./', import.meta.url);
const specs = (await readdir(here)).filter((name) => name.endsWith('.spec.mjs')).sort();
const suite = createSuite();
for (const name of specs) {
  const spec = await import(new URL(name, here));
  spec.default(suite);
}

const browser = await launchBrowser();
let result;
try {
  result = await suite.run({ browser });
} finally {
  await suite.cleanUp();
  await browser.close();
}
console.log(`${result.passed} passed, ${result.failed} failed`);
process.exit(result.failed ? 1 : 0);
