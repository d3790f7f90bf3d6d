// Waits with an end for the end-to-end tests: each says what it waited for when it runs out.
// Without test-runner imports, so the browser stack and the benchmarks use it as well.
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Settles like `promise`, or fails after `ms` saying what it waited for.
export function within(promise, ms, what) {
  let timer;
  const expiry = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out after ${Math.round(ms / 1000)} s waiting for ${what}`)), ms);
  });
  return Promise.race([promise, expiry]).finally(() => clearTimeout(timer));
}

// A `fetch` with a deadline; `what` names the call in the failure.
export async function fetchWithin(url, what, { timeoutMs = 20000, ...options } = {}) {
  try {
    return await fetch(url, { ...options, signal: AbortSignal.timeout(timeoutMs) });
  } catch (error) {
    throw new Error(`${what}: ${url} gave no reply within ${timeoutMs / 1000} s (${error.message})`);
  }
}

// The JSON of a successful reply, fetched with a deadline.
export async function fetchJson(url, what, options) {
  const reply = await fetchWithin(url, what, options);
  if (!reply.ok) throw new Error(`${what}: ${url} replied ${reply.status}`);
  return reply.json();
}
