// Address helpers. buildUrl percent-encodes names and values and parseUrl decodes them, so a
// value holding "&", "=", "#" or "?" reaches the screen it is sent to whole.
import config from './config';

// Query values reach pages still percent-encoded; one that does not decode is used as it came.
export function decodeParam(value) {
  if (typeof value !== 'string') return '';
  try {
    return decodeURIComponent(value);
  } catch {
    return value;
  }
}

// A page's query as the address that opened it meant it: each text value decoded once.
export function decodeQuery(query = {}) {
  return Object.fromEntries(Object.entries(query || {}).map(([name, value]) => [name, typeof value === 'string' ? decodeParam(value) : value]));
}

// The text after the first "?" (up to a second "?", if any) in pieces at "&"; a piece's name
// is its text before the first "=", its value all after it (none without "=").
export function parseUrl(address) {
  const text = String(address ?? '');
  const [path, query = ''] = text.split('?');
  const params = {};
  for (const piece of query.split('&')) {
    if (!piece) continue;
    const eq = piece.indexOf('=');
    params[decodeParam(eq < 0 ? piece : piece.slice(0, eq))] = eq < 0 ? undefined : decodeParam(piece.slice(eq + 1));
  }
  return { path, params };
}

export function buildUrl(path, params = {}) {
  const query = Object.keys(params).map((name) => `${encodeURIComponent(name)}=${encodeURIComponent(params[name] ?? '')}`).join('&');
  return query ? `${path}?${query}` : path;
}

// Repeated query names: the later value takes the earlier one's place, in order of first appearance.
export function dedupeQuery(address) {
  const cut = address.indexOf('?');
  if (cut < 0) return address;
  const pieces = new Map();
  for (const piece of address.slice(cut + 1).split('&')) {
    if (!piece) continue;
    const eq = piece.indexOf('=');
    pieces.set(eq < 0 ? piece : piece.slice(0, eq), piece);
  }
  const path = address.slice(0, cut);
  return pieces.size ? `${path}?${[...pieces.values()].join('&')}` : path;
}

const HAS_SCHEME = /^[a-z][a-z0-9+.-]*:/i;
const LOCAL_SCHEMES = /^(data|blob|file|wxfile):/i;

// Relative image addresses are completed with the backend site; plain http is upgraded to https.
export function setImageUrl(address) {
  const url = String(address ?? '').trim();
  if (!url) return '';
  if (LOCAL_SCHEMES.test(url)) return url;
  if (/^https:\/\//i.test(url)) return url;
  if (/^http:\/\//i.test(url)) return `https://${url.slice('http://'.length)}`;
  if (HAS_SCHEME.test(url)) return url;
  const base = String(config.root.domain ?? '').trim().replace(/\/+$/, '').replace(/^http:\/\//i, 'https://');
  if (!base) return url;
  if (url.startsWith('//')) return `https:${url}`;
  if (url.startsWith('/')) return `${base}${url}`;
  return `${base}/${url.replace(/^\.\//, '')}`;
}
