// Reading requests and writing replies.
const JSON_TYPE = 'application/json; charset=utf-8';

// The raw bytes: multipart uploads carry binary files.
export function readBody(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    req.on('data', (chunk) => chunks.push(chunk));
    req.on('end', () => resolve(Buffer.concat(chunks)));
    req.on('error', reject);
  });
}

function fromPairs(text) {
  return Object.fromEntries(new URLSearchParams(text));
}

// The decoded payload of an /api/ call (query or form body) or a /wxcx/ call (query
// or JSON body). Fields of the body win over the query's. A body that does not parse
// is kept in `bodyError` so that the log shows it.
export function decodePayload({ family, query, body, contentType = '' }) {
  const payload = fromPairs(query);
  if (!body) return { payload };
  const isJson = family === 'wxcx' || contentType.includes('json');
  if (!isJson) return { payload: { ...payload, ...fromPairs(body) } };
  try {
    const parsed = JSON.parse(body);
    if (typeof parsed !== 'object' || parsed === null || Array.isArray(parsed)) return { payload, bodyError: 'body is not a JSON object' };
    return { payload: { ...payload, ...parsed } };
  } catch (error) {
    return { payload, bodyError: error.message };
  }
}

export const isMultipart = (contentType = '') => contentType.toLowerCase().startsWith('multipart/form-data');

// A multipart body (file uploads): text fields become the payload, every file part is kept
// with its bytes. Parsed by the platform's own form-data reader.
export async function decodeMultipart({ query, raw, contentType }) {
  const payload = fromPairs(query);
  const files = [];
  try {
    const form = await new Response(raw, { headers: { 'content-type': contentType } }).formData();
    for (const [field, value] of form) {
      if (typeof value === 'string') payload[field] = value;
      else files.push({ field, name: value.name, type: value.type, bytes: Buffer.from(await value.arrayBuffer()) });
    }
    return { payload, files };
  } catch (error) {
    return { payload, files, bodyError: error.message };
  }
}

export function send(res, status, body, contentType) {
  const bytes = Buffer.isBuffer(body) ? body : Buffer.from(body, 'utf8');
  res.writeHead(status, { 'Content-Type': contentType, 'Content-Length': bytes.length });
  res.end(bytes);
}

export function sendJson(res, status, value) {
  send(res, status, JSON.stringify(value), JSON_TYPE);
}
