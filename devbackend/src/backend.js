// The substitute backend: one HTTP server replying to the /api/ and /wxcx/ endpoint
// families, the web pages and QR images, and the control API.
import http from 'node:http';
import { setTimeout as sleep } from 'node:timers/promises';
import { DEFAULT_ENCRYPTED, DNO_CHECK_MODULUS, QR_TTL_MS, resolveResponseKey } from './config.js';
import { encipher } from './cipher.js';
import { Reply, fail, sessionExpired } from './envelope.js';
import { decodeMultipart, decodePayload, isMultipart, readBody, send, sendJson } from './http-io.js';
import { RequestLog } from './request-log.js';
import { Switches } from './switches.js';
import { SessionBook } from './sessions.js';
import { QrLogins } from './qr-login.js';
import { Store } from './store.js';
import { DEFAULT_UID } from './data/users.js';
import { handleControl } from './control.js';
import { servePage } from './pages.js';
import { serveMedia } from './media.js';
import { routes as deviceRoutes } from './routes/devices.js';
import { routes as loginRoutes } from './routes/login.js';
import { routes as userRoutes } from './routes/users.js';
import { routes as homeRoutes } from './routes/home.js';
import { routes as categoryRoutes } from './routes/category.js';
import { routes as courseRoutes } from './routes/courses.js';
import { routes as practiceRoutes } from './routes/practice.js';
import { routes as examRoutes } from './routes/exams.js';
import { routes as examQuestionRoutes } from './routes/exam_questions.js';
import { routes as recordRoutes } from './routes/records.js';
import { routes as commentRoutes } from './routes/comments.js';
import { routes as uploadRoutes } from './routes/uploads.js';
import { routes as noteRoutes } from './routes/notes.js';
import { routes as feedbackRoutes } from './routes/feedback.js';

const ROUTES = new Map(
  [...deviceRoutes, ...loginRoutes, ...userRoutes, ...homeRoutes, ...categoryRoutes, ...courseRoutes, ...practiceRoutes, ...examRoutes, ...examQuestionRoutes,
    ...recordRoutes, ...commentRoutes, ...uploadRoutes, ...noteRoutes, ...feedbackRoutes]
    .map((route) => [`${route.family}/${route.path}`, route]),
);

const ENDPOINT = /^\/(api|wxcx)\/(.+)$/;
const CONTROL = /^\/__control\/(.+)$/;

// The session a route needs: "none", "device" (any valid sid) or "user" (signed in).
function sessionFor(route, sessions, sid) {
  const session = sessions.parse(sid);
  const ok = route.auth === 'none' || (session !== null && (route.auth === 'device' || session.kind === 'user'));
  return { ok, session };
}

class Backend {
  constructor({ autoConfirmMs = null, encrypted = DEFAULT_ENCRYPTED, responseKey, qrTtlMs = QR_TTL_MS, sessionTtlMs = 0, dnoModulus = DNO_CHECK_MODULUS, onQrIssued, now = Date.now }) {
    this.responseKey = resolveResponseKey(responseKey);
    this.startOptions = { autoConfirmMs, qrTtlMs, sessionTtlMs };
    this.encrypted = new Set(encrypted);
    this.dnoModulus = dnoModulus;
    this.log = new RequestLog();
    this.switches = new Switches();
    this.sessions = new SessionBook({ ttlMs: sessionTtlMs });
    this.qr = new QrLogins({ ttlMs: qrTtlMs, autoConfirmMs, defaultUid: DEFAULT_UID, onIssued: onQrIssued, now });
    this.store = new Store();
  }

  // Back to the sample data and the options the server was started with.
  reset() {
    this.qr.autoConfirmMs = this.startOptions.autoConfirmMs;
    this.qr.ttlMs = this.startOptions.qrTtlMs;
    this.sessions.ttlMs = this.startOptions.sessionTtlMs;
    this.log.clear();
    this.switches.clear();
    this.sessions.reset();
    this.qr.reset();
    this.store.reset();
  }

  async handle(req, res) {
    // A proxy base that ends in "/" sends "//api/…"; read it as one "/" (and not as a
    // host, which is how a URL parser takes a leading "//").
    const url = new URL(req.url.replace(/^\/{2,}/, '/'), 'http://localhost');
    const raw = await readBody(req);
    const body = raw.toString('utf8');
    const control = CONTROL.exec(url.pathname);
    if (control) {
      return handleControl(this, { method: req.method, action: control[1], query: url.searchParams, body }, res);
    }
    const endpoint = ENDPOINT.exec(url.pathname);
    const contentType = req.headers['content-type'];
    const multipart = endpoint && isMultipart(contentType);
    let decoded;
    if (multipart) decoded = await decodeMultipart({ query: url.search, raw, contentType });
    else if (endpoint) decoded = decodePayload({ family: endpoint[1], query: url.search, body, contentType });
    else decoded = { payload: Object.fromEntries(url.searchParams) };
    const { files = [], ...logged } = decoded;
    const entry = this.log.add({
      method: req.method,
      path: url.pathname,
      family: endpoint?.[1] ?? null,
      endpoint: endpoint?.[2] ?? null,
      query: Object.fromEntries(url.searchParams),
      headers: req.headers,
      rawHeaders: req.rawHeaders,
      // Uploaded files are listed, not logged as text.
      body: multipart ? '' : body,
      files: files.map(({ field, name, type, bytes }) => ({ field, name, type, size: bytes.length })),
      ...logged,
    });
    if (endpoint) return this.replyToEndpoint(req, res, endpoint[1], endpoint[2], decoded.payload, entry, files);
    if (serveMedia(req, url.pathname, res)) {
      res.on('finish', () => { entry.status = res.statusCode; });
      return;
    }
    if (!(await servePage(url.pathname, url.searchParams, this, res))) send(res, 404, 'Not Found', 'text/plain; charset=utf-8');
    entry.status = res.statusCode;
  }

  async replyToEndpoint(req, res, family, path, payload, entry, files) {
    const bend = this.switches.take(path) ?? {};
    if (bend.delay_ms) await sleep(bend.delay_ms);
    if (bend.fail === 'drop') {
      entry.status = 'dropped';
      req.socket.destroy();
      return;
    }
    if (bend.fail === 'http500') {
      entry.status = 500;
      send(res, 500, 'Internal Server Error', 'text/plain; charset=utf-8');
      return;
    }
    const reply = this.replyFor(req.method, family, path, payload, bend, files);
    // Handled, but the reply is lost on the way back.
    if (bend.fail === 'drop_reply') {
      entry.status = 'dropped';
      req.socket.destroy();
      return;
    }
    const envelope = bend.merge ? { ...reply.body, ...bend.merge } : { ...reply.body };
    for (const name of bend.omit ?? []) delete envelope[name];
    const status = bend.status ?? reply.status;
    const encrypt = bend.encrypt ?? this.encrypted.has(path);
    Object.assign(entry, { status, error_code: envelope.error_code, encrypted: encrypt });
    if (encrypt) send(res, status, encipher(JSON.stringify(envelope), this.responseKey), 'text/plain; charset=utf-8');
    else sendJson(res, status, envelope);
  }

  replyFor(method, family, path, payload, bend, files) {
    if ('error_code' in bend) {
      const { error_code: code, error_reason: reason = '', error_url: errorUrl } = bend;
      return new Reply(200, fail(code, reason, errorUrl === undefined ? {} : { error_url: errorUrl }));
    }
    const route = ROUTES.get(`${family}/${path}`);
    if (!route) return new Reply(404, fail(404, `接口不存在：${family}/${path}`));
    if (route.method !== method) return new Reply(405, fail(405, '请求方法不支持'));
    const { ok, session } = sessionFor(route, this.sessions, payload.sid);
    if (!ok) return new Reply(200, sessionExpired());
    const result = route.handle({ payload, files, session, store: this.store, sessions: this.sessions, qr: this.qr, baseUrl: this.baseUrl, dnoModulus: this.dnoModulus });
    return result instanceof Reply ? result : new Reply(200, result);
  }
}

export async function startBackend({ port = 0, host = '127.0.0.1', ...options } = {}) {
  const backend = new Backend(options);
  const server = http.createServer((req, res) => {
    backend.handle(req, res).catch((error) => {
      console.error('devbackend: request failed:', error);
      if (!res.headersSent) sendJson(res, 500, fail(500, '服务器内部错误'));
    });
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });
  const actualPort = server.address().port;
  const url = `http://${host}:${actualPort}`;
  backend.baseUrl = url;
  backend.qr.baseUrl = url;
  return {
    url,
    port: actualPort,
    log: backend.log,
    reset: () => backend.reset(),
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(() => resolve());
    }),
  };
}
