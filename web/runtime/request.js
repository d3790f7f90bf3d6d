// HTTP transport. Every HTTP status is a reply; only a call that got no reply
// (time-out, abort, network failure) fails, worded "request:fail <cause>".
import { failResult, okResult, settle } from './callbacks.js';
import { appendQuery, formBody } from './encoding.js';

export const REQUEST_TIMEOUT_MS = 60000;

function headerValue(header, name) {
  const key = Object.keys(header).find((k) => k.toLowerCase() === name);
  return key === undefined ? '' : String(header[key]);
}

function cleanHeaders(header) {
  const out = {};
  for (const [name, value] of Object.entries(header || {})) {
    if (value !== undefined && value !== null) out[name] = String(value);
  }
  return out;
}

function requestBody(method, data, header) {
  if (method === 'GET' || method === 'HEAD' || data === undefined || data === null) return undefined;
  if (typeof data === 'string' || data instanceof Blob || data instanceof FormData || data instanceof ArrayBuffer) return data;
  if (headerValue(header, 'content-type').includes('application/x-www-form-urlencoded')) return formBody(data);
  return JSON.stringify(data);
}

function parseBody(text, dataType) {
  if (dataType !== 'json') return text;
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

function headersObject(headers) {
  const out = {};
  headers.forEach((value, name) => {
    out[name] = value;
  });
  return out;
}

// Runs one fetch with a time limit; resolves {statusCode, header, text} or rejects
// with a failure object of `operation`.
export function timedFetch(operation, url, init, timeout) {
  const controller = new AbortController();
  let cause = 'abort';
  const timer = setTimeout(() => {
    cause = 'timeout';
    controller.abort();
  }, timeout);
  const done = fetch(url, { ...init, signal: controller.signal })
    .then(async (response) => ({
      statusCode: response.status,
      header: headersObject(response.headers),
      text: await response.text(),
    }))
    .catch((raw) => {
      const reason = controller.signal.aborted ? cause : raw?.message || String(raw);
      throw failResult(operation, reason, { raw });
    })
    .finally(() => clearTimeout(timer));
  return { done, abort: () => controller.abort() };
}

export function request(options = {}) {
  const { url, data, timeout = REQUEST_TIMEOUT_MS, dataType = 'json' } = options;
  const method = String(options.method || 'GET').toUpperCase();
  const header = cleanHeaders(options.header);
  const target = method === 'GET' ? appendQuery(String(url), data) : String(url);
  const task = timedFetch('request', target, { method, headers: header, body: requestBody(method, data, header) }, timeout);
  const promise = settle(options, () =>
    task.done.then(({ statusCode, header: replyHeader, text }) =>
      okResult('request', { data: parseBody(text, dataType), statusCode, header: replyHeader }),
    ),
  );
  promise.abort = task.abort;
  return promise;
}
