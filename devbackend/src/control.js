// The control API for tests and demos, under /__control/ which the client never calls.
// Parameters come from the query string or a JSON body; replies are JSON.
import { sendJson } from './http-io.js';
import { validateSwitch } from './switches.js';
import { UPDATE_MODES } from './store.js';
import { recordedAnswers } from './routes/practice.js';
import { describeUploads } from './routes/uploads.js';

class ControlError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

function ms(value) {
  const number = Number(value);
  if (value === '' || !Number.isFinite(number) || number < 0) throw new ControlError(400, 'a time must be a number of milliseconds, 0 or more');
  return number;
}

const optionalMs = (value) => (value === null || value === '' ? null : ms(value));

function qrRecord(backend, params) {
  const record = backend.qr.find(params.key ?? 'latest');
  if (!record) throw new ControlError(404, 'unknown QR key');
  return record;
}

const ACTIONS = {
  'GET log': (b, p) => ({ entries: b.log.list(p) }),
  'POST log/clear': (b) => b.log.clear(),
  'POST reset': (b) => b.reset(),
  'GET switches': (b) => ({ switches: b.switches.list() }),
  'POST switches': (b, { path, ...options }) => {
    if (typeof path !== 'string' || !path) throw new ControlError(400, 'path is required');
    const problem = validateSwitch(options);
    if (problem) throw new ControlError(400, problem);
    b.switches.set(path, options);
  },
  'DELETE switches': (b, { path }) => b.switches.clear(path),
  'POST update': (b, { mode }) => {
    if (!UPDATE_MODES.includes(mode)) throw new ControlError(400, `mode must be one of ${UPDATE_MODES.join(', ')}`);
    b.store.updateMode = mode;
  },
  'GET practice/answers': (b, p) => ({ answers: recordedAnswers(b, p) }),
  'GET uploads': (b, p) => ({ uploads: describeUploads(b.store, p) }),
  'GET comments/reports': (b) => ({ reports: b.store.board.reports }),
  'GET qr': (b, p) => b.qr.describe(qrRecord(b, p)),
  'POST qr/expire': (b, p) => b.qr.expire(qrRecord(b, p)),
  'scan': (b, p) => {
    const record = qrRecord(b, p);
    b.qr.scan(record);
    return b.qr.describe(record);
  },
  'confirm': (b, p) => {
    const record = qrRecord(b, p);
    const uid = p.uid === undefined ? undefined : Number(p.uid);
    if (uid !== undefined && !b.store.profile(uid)) throw new ControlError(400, 'unknown uid');
    b.qr.confirm(record, { uid, multi: ['1', 1, true, 'true'].includes(p.multi) });
    return b.qr.describe(record);
  },
  'POST sessions/expire': (b, { sid }) => (sid ? b.sessions.revoke(sid) : b.sessions.expireAll()),
  'POST options': (b, p) => {
    if ('auto_confirm_ms' in p) b.qr.autoConfirmMs = optionalMs(p.auto_confirm_ms);
    if ('qr_ttl_ms' in p) b.qr.ttlMs = ms(p.qr_ttl_ms);
    if ('session_ttl_ms' in p) b.sessions.ttlMs = ms(p.session_ttl_ms);
    return { auto_confirm_ms: b.qr.autoConfirmMs, qr_ttl_ms: b.qr.ttlMs, session_ttl_ms: b.sessions.ttlMs };
  },
};

function parseBody(body) {
  if (!body) return {};
  try {
    const parsed = JSON.parse(body);
    if (typeof parsed === 'object' && parsed !== null && !Array.isArray(parsed)) return parsed;
  } catch {
    // reported below
  }
  throw new ControlError(400, 'the body must be a JSON object');
}

export function handleControl(backend, { method, action, query, body }, res) {
  // The confirm address is opened by hand or from a QR code, so any method will do.
  const run = ACTIONS[`${method} ${action}`] ?? ACTIONS[action];
  if (!run) return sendJson(res, 404, { ok: false, error: `no control action ${method} ${action}` });
  try {
    const params = { ...Object.fromEntries(query), ...parseBody(body) };
    sendJson(res, 200, { ok: true, ...run(backend, params) });
  } catch (error) {
    if (!(error instanceof ControlError)) throw error;
    sendJson(res, error.status, { ok: false, error: error.message });
  }
}
