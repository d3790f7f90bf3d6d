// Answer reports that survive a bad network and a restart. Every `questions/answer_question`
// call goes through this queue: it is written to local storage first, sent in order, and a
// send that got no answer from the backend (no HTTP answer at all, the local proxy's 502
// when the backend is unreachable, or its 503 when all its connections are busy) is retried
// with growing back-off until the backend answers. Any backend answer, an error included, ends the entry: the backend has decided.
// Screens never wait on it.
import { getDeviceSid } from './device';
import { postApiRequest } from './request';
import { STORAGE_KEYS, getStorage, setStorage } from './storage';

export const ANSWER_PATH = 'questions/answer_question';
export const FIRST_RETRY_MS = 1000;
export const MAX_RETRY_MS = 60000;

const NETWORK_FAILURE_CODE = -500;
// The local proxy's refusals that leave the answer unsent: upstream unreachable, proxy busy.
const PROXY_UNSENT_STATUSES = [502, 503];

export function isTransportFailure(response) {
  const code = Number(response?.data?.error_code);
  return !response || code === NETWORK_FAILURE_CODE
    || PROXY_UNSENT_STATUSES.some((status) => response.statusCode === status || code === -status);
}

export function retryDelay(attempts) {
  return Math.min(MAX_RETRY_MS, FIRST_RETRY_MS * 2 ** Math.max(0, attempts - 1));
}

const isEntry = (entry) => entry && typeof entry === 'object' && entry.params && typeof entry.params === 'object';

// services: send(params) → Promise<response>; storage { read() → stored list, write(list) };
// timers { setTimeout, clearTimeout } (the globals by default).
export function createAnswerQueue({ send, storage, timers = globalThis }) {
  let entries = [];
  let loaded = false;
  let sending = false;
  let retryTimer = null;
  let nextId = 1;

  function persist() {
    try {
      storage.write(entries.map(({ id, params, attempts }) => ({ id, params, attempts })));
    } catch (error) {
      console.warn('answer queue could not be stored', error);
    }
  }

  function load() {
    if (loaded) return;
    loaded = true;
    let stored = [];
    try {
      stored = storage.read();
    } catch (error) {
      console.warn('answer queue could not be read', error);
    }
    // Entries added before the stored ones were read keep their place after them.
    entries = [...(Array.isArray(stored) ? stored.filter(isEntry) : []), ...entries];
    nextId = entries.reduce((max, entry) => Math.max(max, Number(entry.id) || 0), 0) + 1;
    entries = entries.map((entry) => ({ attempts: 0, ...entry, id: entry.id ?? nextId++ }));
  }

  async function drain() {
    load();
    if (sending || retryTimer !== null) return;
    sending = true;
    try {
      while (entries.length) {
        const head = entries[0];
        let response;
        try {
          response = await send(head.params);
        } catch {
          response = null;
        }
        if (isTransportFailure(response)) {
          head.attempts = (Number(head.attempts) || 0) + 1;
          persist();
          retryTimer = timers.setTimeout(() => {
            retryTimer = null;
            drain();
          }, retryDelay(head.attempts));
          return;
        }
        entries = entries.filter((entry) => entry !== head);
        persist();
      }
    } finally {
      sending = false;
    }
  }

  function enqueue(params) {
    load();
    entries.push({ id: nextId++, params: { ...params }, attempts: 0 });
    persist();
    drain();
  }

  // A redo on the backend must not be undone by an older answer resent after it: waiting
  // entries that `match` are dropped; one already in flight cannot be called back.
  function withdraw(match) {
    load();
    const inFlight = sending ? entries[0] : null;
    const kept = entries.filter((entry) => entry === inFlight || !match(entry.params));
    if (kept.length === entries.length) return;
    entries = kept;
    persist();
  }

  return {
    enqueue,
    withdraw,
    start: drain,
    get pending() { return entries.length; },
    get sending() { return sending; },
    get idle() { return !sending && retryTimer === null; },
  };
}

let sharedQueue = null;

function queue() {
  if (!sharedQueue) {
    sharedQueue = createAnswerQueue({
      send: (params) => postApiRequest(ANSWER_PATH, params),
      storage: { read: () => getStorage(STORAGE_KEYS.answerQueue), write: (list) => setStorage(STORAGE_KEYS.answerQueue, list) },
    });
  }
  return sharedQueue;
}

// The session id of the moment goes with the answer, so a resend after an account change
// still lands on the account that answered.
export function enqueueAnswer(params) {
  const sid = params?.sid || getDeviceSid();
  queue().enqueue(sid ? { ...params, sid } : { ...params });
}

export function withdrawAnswers(questionId) {
  queue().withdraw((params) => String(params.chapter_question_id) === String(questionId));
}

export function startAnswerQueue() {
  queue().start();
}
