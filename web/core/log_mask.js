// Console lines never carry a session id: `maskSessionIds` gives a value to log in which every
// session id (fields named sid, *_sid or session_id, and sid= in addresses, encoded or not)
// reads "***". The value itself is left alone; a copy is made only where something is masked.
export const MASK = '***';

const SESSION_FIELD = /^(sid|session_id|.*_sid)$/i;
const SESSION_IN_TEXT = /((?:^|[?&#;\s"']|%26|%3F)sid(?:=|%3D))(?:(?!%26|%23)[^&#\s"'])*/gi;

function maskText(text) {
  return text.replace(SESSION_IN_TEXT, `$1${MASK}`);
}

function maskValue(value, seen) {
  if (typeof value === 'string') return maskText(value);
  if (value === null || typeof value !== 'object' || seen.has(value)) return value;
  seen.add(value);
  let copy = null;
  const entries = Array.isArray(value) ? value.map((item, i) => [i, item]) : Object.entries(value);
  for (const [key, item] of entries) {
    const masked = typeof key === 'string' && SESSION_FIELD.test(key) && item !== '' && item !== null && item !== undefined
      ? MASK
      : maskValue(item, seen);
    if (masked !== item) {
      copy ??= Array.isArray(value) ? [...value] : { ...value };
      copy[key] = masked;
    }
  }
  return copy ?? value;
}

export function maskSessionIds(value) {
  return maskValue(value, new WeakSet());
}
