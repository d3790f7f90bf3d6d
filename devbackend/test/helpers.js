// Talking to a backend started on a free loopback port, as the client does: api-family
// calls as form bodies or query strings, wxcx-family calls as JSON bodies or queries.
import { after, before, beforeEach } from 'node:test';
import { startBackend, makeDno, decipher } from '../server.js';

export const KEY = 'Tvr4Dsk8';

// One backend per test file, reset before each test.
export function useBackend(options = {}) {
  const holder = {};
  before(async () => {
    holder.backend = await startBackend(options);
  });
  beforeEach(() => holder.backend.reset());
  after(() => holder.backend.close());
  return holder;
}

// Text that is not an enciphered envelope (an HTTP 500 page) leaves `json` undefined.
function decipherJson(text, key) {
  try {
    return JSON.parse(decipher(text, key));
  } catch {
    return undefined;
  }
}

async function decode(response, key) {
  const text = await response.text();
  const type = response.headers.get('content-type') ?? '';
  let json;
  if (type.startsWith('application/json')) json = JSON.parse(text);
  else if (type.startsWith('text/plain') && key) json = decipherJson(text, key);
  return { status: response.status, type, text, json };
}

export async function api(backend, path, fields = {}, { method = 'POST', headers = {}, key = KEY } = {}) {
  const form = new URLSearchParams(Object.entries(fields).map(([k, v]) => [k, String(v)])).toString();
  const common = { Country: '4', 'Content-Type': 'application/x-www-form-urlencoded; charset=UTF-8', ...headers };
  const response = method === 'GET'
    ? await fetch(`${backend.url}/api/${path}?${form}`, { headers: common })
    : await fetch(`${backend.url}/api/${path}`, { method, headers: common, body: form });
  return decode(response, key);
}

export async function wxcx(backend, path, fields = {}, { method = 'POST' } = {}) {
  const headers = { Country: '4', 'Content-Type': 'application/json' };
  const response = method === 'GET'
    ? await fetch(`${backend.url}/wxcx/${path}?${new URLSearchParams(fields)}`, { headers })
    : await fetch(`${backend.url}/wxcx/${path}`, { method, headers, body: JSON.stringify(fields) });
  return decode(response, KEY);
}

export async function control(backend, action, { method = 'POST', body } = {}) {
  const response = await fetch(`${backend.url}/__control/${action}`, {
    method,
    ...(body !== undefined && { body: JSON.stringify(body), headers: { 'Content-Type': 'application/json' } }),
  });
  return { status: response.status, json: await response.json() };
}

let devices = 0;

// A freshly activated device: its dno and guest sid.
export async function activate(backend) {
  const dno = makeDno(`device-${process.pid}-${++devices}`);
  const { json } = await api(backend, 'devices/active', { dno, code: 'tavro' });
  return { dno, sid: json.sid };
}

// A device signed in through the QR login, confirmed by hand.
export async function signIn(backend, { uid } = {}) {
  const device = await activate(backend);
  const qr = await api(backend, 'home_uni/scan_login_qrcode', { dno: device.dno, sid: device.sid, type: 3 });
  const query = uid ? `&uid=${uid}` : '';
  await control(backend, `confirm?key=${qr.json.scan_key}${query}`, { method: 'GET' });
  const result = await api(backend, 'home_uni/scan_login_result', { dno: device.dno, sid: device.sid, scan_key: qr.json.scan_key, type: 3 });
  return { ...device, guestSid: device.sid, sid: result.json.sid };
}

export const SIGNED_IN = /^\d*s/;

// A multipart upload as the client's uploadFile sends it: text fields, then files given
// as [field, bytes, file name].
export async function upload(backend, path, fields, files) {
  const form = new FormData();
  for (const [name, value] of Object.entries(fields)) form.append(name, String(value));
  for (const [name, bytes, fileName] of files) form.append(name, new Blob([bytes], { type: 'image/jpeg' }), fileName);
  const response = await fetch(`${backend.url}/api/${path}`, { method: 'POST', body: form });
  return response.json();
}
