// Every request the server receives, for tests to assert on. Bounded so that a long
// demo does not grow without end.
const LIMIT = 5000;

export class RequestLog {
  constructor() {
    this.clear();
  }

  clear() {
    this.entries = [];
    this.seq = 0;
  }

  add(entry) {
    const stored = { seq: ++this.seq, time: new Date().toISOString(), ...entry };
    this.entries.push(stored);
    if (this.entries.length > LIMIT) this.entries.shift();
    return stored;
  }

  // Filters: `path` (endpoint path such as "users/detail", or a request path),
  // `since` (only entries with a larger seq).
  list({ path, since } = {}) {
    return this.entries.filter((e) =>
      (!path || e.endpoint === path || e.path === path) && (!since || e.seq > Number(since)));
  }
}
