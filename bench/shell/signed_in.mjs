// A data folder of a signed-in user, made the way a user makes one: a start of the client
// against the substitute backend, the agreements accepted from the keyboard, the QR login
// confirmed by the backend, the signed-in home reached, then a quit.
import { execFileSync, spawn } from 'node:child_process';
import { shellEnvironment } from '../../tests/e2e/shell_environment.mjs';
import { sleep, within } from '../../tests/e2e/deadlines.mjs';

// The first WebKit start on a machine builds its font cache, which has taken more than 30 s.
const FIRST_START_MS = 180000;

async function waitUntil(what, check, timeoutMs, stepMs = 100) {
  const deadline = Date.now() + timeoutMs;
  while (!check()) {
    if (Date.now() > deadline) throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}`);
    await sleep(stepMs);
  }
}

const xdotool = (...args) => execFileSync('xdotool', args, { encoding: 'utf8', timeout: 10000, stdio: ['ignore', 'pipe', 'ignore'] });

// Return on the main window: the consent popup's primary button holds the focus.
function pressReturn() {
  try {
    const [id] = xdotool('search', '--onlyvisible', '--name', '^Tavrin$').trim().split('\n');
    xdotool('windowfocus', '--sync', id);
    xdotool('key', 'Return');
  } catch { /* no window yet: asked again on the next step */ }
}

export async function signIn(binary, backend, dataHome, env = {}) {
  const shell = spawn(binary, [], { env: shellEnvironment(backend.url, dataHome, env), stdio: 'ignore' });
  const exited = new Promise((resolve) => shell.once('exit', resolve));
  try {
    const asked = (endpoint, accept = () => true) => backend.log.list({ path: endpoint }).some(accept);
    await waitUntil('the start flow to activate the device', () => asked('devices/active'), FIRST_START_MS);
    await waitUntil('the QR code, once the agreements are accepted', () => {
      if (asked('home_uni/scan_login_qrcode')) return true;
      pressReturn();
      return false;
    }, 60000, 1000);
    await waitUntil('the signed-in home', () => asked('home_uni/index', (entry) => /^\d+s/.test(entry.payload.sid ?? '')), 60000);
    // Local storage is written shortly after it changes.
    await sleep(1500);
  } finally {
    shell.kill('SIGTERM');
    await within(exited, 20000, 'the signing-in start to quit');
  }
}
