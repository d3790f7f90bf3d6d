// Per-endpoint switches that tests set to bend a reply: fail (HTTP 500 or a dropped
// connection), delay, a chosen envelope, another HTTP status, fields merged over the
// reply, fields left out of it, encipherment on or off. `times` limits how many requests a
// switch bends; `share` (above 0, at most 1) bends only that share of them, drawn from a
// generator seeded with `seed`, so a run repeats. "drop_reply" handles the request, then
// drops the connection before the reply.
const FIELDS = new Set(['fail', 'delay_ms', 'error_code', 'error_reason', 'error_url', 'status', 'merge', 'omit', 'encrypt', 'times', 'share', 'seed']);
const FAILS = new Set(['http500', 'drop', 'drop_reply']);

export function validateSwitch(input) {
  if (typeof input !== 'object' || input === null) return 'switch must be an object';
  for (const name of Object.keys(input)) if (!FIELDS.has(name)) return `unknown switch field ${name}`;
  if ('fail' in input && !FAILS.has(input.fail)) return 'fail must be "http500", "drop" or "drop_reply"';
  if ('share' in input && !(typeof input.share === 'number' && input.share > 0 && input.share <= 1)) return 'share must be a number above 0, at most 1';
  if ('seed' in input && !Number.isInteger(input.seed)) return 'seed must be a whole number';
  for (const name of ['delay_ms', 'status', 'times']) {
    if (name in input && !(Number.isInteger(input[name]) && input[name] >= 0)) return `${name} must be a whole number`;
  }
  if ('times' in input && input.times < 1) return 'times must be at least 1';
  if ('merge' in input && (typeof input.merge !== 'object' || input.merge === null || Array.isArray(input.merge))) return 'merge must be an object';
  if ('omit' in input && !(Array.isArray(input.omit) && input.omit.every((name) => typeof name === 'string'))) return 'omit must be a list of field names';
  if ('encrypt' in input && typeof input.encrypt !== 'boolean') return 'encrypt must be true or false';
  return null;
}

// Numbers in [0, 1) from a 32-bit seed (mulberry32): small, fast, repeatable.
function seededDraws(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export class Switches {
  constructor() {
    this.clear();
  }

  clear(path) {
    if (path) this.byPath.delete(path);
    else this.byPath = new Map();
  }

  set(path, { share, seed = 1, ...options }) {
    this.byPath.set(path, { ...options, ...(share !== undefined && { share, seed, draw: seededDraws(seed) }) });
  }

  list() {
    return Object.fromEntries([...this.byPath].map(([path, { draw, ...shown }]) => [path, shown]));
  }

  // The switch for one request, counting it against `times`.
  take(path) {
    const found = this.byPath.get(path);
    if (!found || (found.share !== undefined && found.draw() >= found.share)) return null;
    if (found.times !== undefined && --found.times === 0) this.byPath.delete(path);
    return found;
  }
}
