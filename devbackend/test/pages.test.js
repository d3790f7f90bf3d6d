import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { fileURLToPath } from 'node:url';
import { mkdtemp, readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { useBackend, activate, api } from './helpers.js';

const ctx = useBackend();

test('agreement, feedback and touch pages are Chinese HTML; other paths are 404', async () => {
  const pages = {
    '/m/agreement/service?code=tavro&fr=market_appstore_02': '用户协议',
    '/m/agreement/privacy_policies?code=tavro&fr=market_appstore_02': '隐私政策',
    '/touch/complaint_suggestions?code=tavro&sid=abc&ts=1': '投诉与建议',
    '/touch/activity/daily_checkin?sid=': '活动详情',
  };
  for (const [path, title] of Object.entries(pages)) {
    const response = await fetch(`${ctx.backend.url}${path}`);
    assert.equal(response.headers.get('content-type'), 'text/html; charset=utf-8', path);
    assert.match(await response.text(), new RegExp(`<title>[^<]*${title}`), path);
  }
  for (const path of ['/m/agreement/other', '/qrcode/abc123.png', '/']) {
    assert.equal((await fetch(`${ctx.backend.url}${path}`)).status, 404, path);
  }
  const log = await (await fetch(`${ctx.backend.url}/__control/log?path=/touch/complaint_suggestions`)).json();
  assert.deepEqual([log.entries[0].method, log.entries[0].query.sid], ['GET', 'abc']);
});

test('the command line prints the URL, names each QR confirm address and serves until terminated', async (t) => {
  const script = fileURLToPath(new URL('../server.js', import.meta.url));
  const urlFile = join(await mkdtemp(join(tmpdir(), 'devbackend-')), 'url');
  const child = spawn(process.execPath, [script, '--port', '0', '--auto-confirm-ms', '4000', '--url-file', urlFile], { stdio: ['ignore', 'pipe', 'pipe'] });
  t.after(() => child.kill());
  const [line] = await once(child.stdout, 'data');
  const url = line.toString().trim();
  assert.match(url, /^http:\/\/127\.0\.0\.1:\d+$/);
  assert.equal(await readFile(urlFile, 'utf8'), url);
  const stderr = [];
  child.stderr.on('data', (chunk) => stderr.push(chunk));
  const { dno, sid } = await activate({ url });
  const qr = await api({ url }, 'home_uni/scan_login_qrcode', { dno, sid, type: 3 });
  await new Promise((resolve) => setTimeout(resolve, 100));
  assert.ok(Buffer.concat(stderr).toString().includes(`${url}/__control/confirm?key=${qr.json.scan_key}`));
  child.kill('SIGTERM');
  const [code] = await once(child, 'exit');
  assert.equal(code, 0);
});
