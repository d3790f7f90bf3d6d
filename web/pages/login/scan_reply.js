// Reading the two QR-login replies. Fields are looked up through alias lists: the first
// candidate that is present and neither empty, 0 nor false wins.

const NESTED = (outer, ...names) => names.map((name) => [outer, name]);

const QR_IMAGE_PATHS = [
  'qr_code_url', 'qrcode_url', 'qrcode', 'qr_code', 'image_url', 'url',
  ...NESTED('data', 'qr_code_url', 'qrcode_url', 'qrcode', 'image_url'),
];

const SCAN_KEY_NAMES = ['token', 'qr_token', 'qrcode_token', 'scene', 'uuid', 'login_key', 'scan_key'];
const SCAN_KEY_PATHS = [...SCAN_KEY_NAMES, ...NESTED('data', ...SCAN_KEY_NAMES)];

const SESSION_ID_PATHS = [
  'sid', ['data', 'sid'], 'device_sid', ['data', 'device_sid'],
  'session_id', ['data', 'session_id'], ['result', 'sid'], ['result', 'data', 'sid'],
];

const STATUS_PATHS = ['status', 'state', 'login_status', ['data', 'status']];

const EXPIRED_WORDS = ['expired', 'timeout', 'invalid'];
const SCANNED_WORDS = ['scanned', 'scan', 'confirmed_pending'];

function valueAt(source, path) {
  const steps = Array.isArray(path) ? path : [path];
  return steps.reduce((node, step) => (node && typeof node === 'object' ? node[step] : undefined), source);
}

function isUsable(value) {
  return value !== undefined && value !== null && value !== '' && value !== 0 && value !== false;
}

export function pickField(source, paths) {
  for (const path of paths) {
    const value = valueAt(source, path);
    if (isUsable(value)) return value;
  }
  return undefined;
}

function pickText(source, paths) {
  const value = pickField(source, paths);
  return value === undefined ? '' : String(value).trim();
}

export function readQrCodeReply(reply) {
  return { imageUrl: pickText(reply, QR_IMAGE_PATHS), scanKey: pickText(reply, SCAN_KEY_PATHS) };
}

export function readSessionId(reply) {
  return pickText(reply, SESSION_ID_PATHS);
}

// One of "expired", "scanned" or "waiting" (any word the screen does not know).
export function classifyStatusWord(reply) {
  const value = pickField(reply, STATUS_PATHS);
  const word = value === undefined ? '' : String(value).toLowerCase();
  if (EXPIRED_WORDS.includes(word)) return 'expired';
  if (SCANNED_WORDS.includes(word)) return 'scanned';
  return 'waiting';
}
