// Address helpers. parseUrl and buildUrl neither decode nor encode: callers pass raw query text around.
import config from './config';

export function parseUrl(address) {
  const text = String(address ?? '');
  const [path, query = ''] = text.split('?');
  const params = {};
  for (const piece of query.split('&')) {
    if (!piece) continue;
    const [name, value] = piece.split('=');
    params[name] = value;
  }
  return { path, params };
}

export function buildUrl(path, params = {}) {
  const query = Object.keys(params).map((name) => `${name}=${params[name]}`).join('&');
  return query ? `${path}?${query}` : path;
}

// Query values reach pages still percent-encoded; one that does not decode is used as it came.
export function decodeParam(value) {
  if (typeof value !== 'string') return '';
  try {
    return decodeURIComponent(value);
  } catch {
    return value;
  }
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
