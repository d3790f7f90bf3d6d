// Addresses are "<route>?<query>". Query values reach pages as they stood in the
// address (no percent-decoding) except that "+" reads as a blank; pages that get an
// encoded address in a parameter decode it themselves.

export function splitUrl(url) {
  const text = String(url ?? '');
  const mark = text.indexOf('?');
  const path = mark < 0 ? text : text.slice(0, mark);
  const query = mark < 0 ? '' : text.slice(mark + 1);
  return { path: normalizeRoute(path), query };
}

export function normalizeRoute(path) {
  const trimmed = String(path ?? '').trim();
  if (!trimmed) return '/';
  return trimmed.startsWith('/') ? trimmed : `/${trimmed}`;
}

export function parseQuery(query) {
  const options = {};
  for (const piece of String(query ?? '').split('&')) {
    if (!piece) continue;
    const eq = piece.indexOf('=');
    const name = eq < 0 ? piece : piece.slice(0, eq);
    const value = eq < 0 ? '' : piece.slice(eq + 1);
    if (name) options[name.replace(/\+/g, ' ')] = value.replace(/\+/g, ' ');
  }
  return options;
}
