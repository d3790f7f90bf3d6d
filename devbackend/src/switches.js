// Per-endpoint switches that tests set to bend an answer: fail (HTTP 500 or a dropped
// connection), delay, a chosen envelope, another HTTP status, fields merged over the
// answer, fields left out of it, encipherment on or off. `times` limits how many requests a
// switch bends.
const FIELDS = new Set(['fail', 'delay_ms', 'error_code', 'error_reason', 'error_url', 'status', 'merge', 'omit', 'encrypt', 'times']);
const FAILS = new Set(['http500', 'drop']);

export function validateSwitch(input) {
  if (typeof input !== 'object' || input === null) return 'switch must be an object';
  for (const name of Object.keys(input)) if (!FIELDS.has(name)) return `unknown switch field ${name}`;
  if ('fail' in input && !FAILS.has(input.fail)) return 'fail must be "http500" or "drop"';
  for (const name of ['delay_ms', 'status', 'times']) {
    if (name in input && !(Number.isInteger(input[name]) && input[name] >= 0)) return `${name} must be a whole number`;
  }
  if ('times' in input && input.times < 1) return 'times must be at least 1';
  if ('merge' in input && (typeof input.merge !== 'object' || input.merge === null || Array.isArray(input.merge))) return 'merge must be an object';
  if ('omit' in input && !(Array.isArray(input.omit) && input.omit.every((name) => typeof name === 'string'))) return 'omit must be a list of field names';
  if ('encrypt' in input && typeof input.encrypt !== 'boolean') return 'encrypt must be true or false';
  return null;
}

export class Switches {
  constructor() {
    this.clear();
  }

  clear(path) {
    if (path) this.byPath.delete(path);
    else this.byPath = new Map();
  }

  set(path, options) {
    this.byPath.set(path, { ...options });
  }

  list() {
    return Object.fromEntries(this.byPath);
  }

  // The switch for one request, counting it against `times`.
  take(path) {
    const found = this.byPath.get(path);
    if (!found) return null;
    if (found.times !== undefined && --found.times === 0) this.byPath.delete(path);
    return found;
  }
}
