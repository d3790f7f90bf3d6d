// The substitute backend in its own process, as the client meets it, for unit tests that run
// the client's modules over real HTTP.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { fileURLToPath } from 'node:url';
import config from '../../core/config.js';
import { tryActivateDevice } from '../../core/activation.js';

const BACKEND_CLI = fileURLToPath(new globalThis.URL('../../../devbackend/server.js', import.meta.url));

// Its first output line is its address.
export async function startBackend() {
  const child = spawn(process.execPath, [BACKEND_CLI, '--port', '0'], { stdio: ['ignore', 'pipe', 'ignore'] });
  let output = '';
  child.stdout.setEncoding('utf8');
  while (!output.includes('\n')) {
    const [chunk] = await Promise.race([once(child.stdout, 'data'), once(child, 'exit').then(() => { throw new Error('backend exited'); })]);
    output += chunk;
  }
  return { url: output.trim(), close: () => { child.kill(); return once(child, 'exit'); } };
}

// The client's requests go to `backend`, from a fresh storage with an activated device;
// resolves to whether the activation went through.
export function connectClient(backend) {
  config.root.path = `${backend.url}/wxcx/`;
  config.root.api_path = `${backend.url}/api/`;
  localStorage.clear();
  return tryActivateDevice();
}

export async function until(condition, what) {
  for (let waited = 0; !condition(); waited += 10) {
    if (waited > 30000) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => { setTimeout(resolve, 10); });
  }
}
