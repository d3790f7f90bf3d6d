// Answer reports that survive a bad network and a restart. Every `questions/answer_question`
// call goes through this queue: it is written to local storage first, sent in order, and a
// send that got no reply from the backend (no HTTP response at all, the local proxy's 502
// when the backend is unreachable, or its 503 when all its connections are busy) is retried
// with growing back-off until the backend replies. Any backend reply, an error included,
// ends the entry: the backend has decided. Screens never wait on it, except a hand-in,
// which first sends everything still waiting, its paper's answers among them (`flush`).
import { showToast } from '@/runtime';
import { questions } from '@/api/questions';
import { getDeviceSid } from './device';
import { STORAGE_KEYS, getStorage, setStorage } from './storage';

export const FIRST_RETRY_MS = 1000;
export const MAX_RETRY_MS = 60000;
// Failures in a row after which an entry may be set aside, about two minutes of back-off:
// long enough that a flaky network does not set aside a good answer.
export const ATTEMPTS_BEFORE_ASIDE = 8;
// Entries kept in storage at most; later ones wait in memory only, and the user is told.
export const MAX_STORED_ANSWERS = 200;
const MAX_PROBES = 3;

export const QUEUE_TEXT = Object.freeze({
  setAside: '有答案暂时无法提交，下次启动时将重新提交',
  notStored: '答案未能保存到本机，请保持网络连接',
});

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
const sameQuestion = (a, b) => String(a.params.chapter_question_id) === String(b.params.chapter_question_id);

// services: send(params) → Promise<response>; storage { read() → stored list, write(list) };
// timers { setTimeout, clearTimeout } (the globals by default); notify(kind) tells the user
// about 'setAside' (once per run) and 'notStored' (each time storing starts to fail);
// whenShown(start) calls `start` once the answer just queued is on screen (at once by default).
export function createAnswerQueue({ send, storage, timers = globalThis, notify = () => {}, whenShown = (start) => start() }) {
  let entries = [];
  let loaded = false;
  // The running pass over the entries (a drain or a flush); one at a time, so no entry is
  // ever sent twice at once.
  let pass = null;
  let inFlight = null;
  let retryTimer = null;
  let nextId = 1;
  let stored = true;
  let toldSetAside = false;

  function persist() {
    const kept = entries.slice(0, MAX_STORED_ANSWERS);
    let written = true;
    try {
      storage.write(kept.map(({ id, params, attempts, aside }) => ({ id, params, attempts, ...(aside && { aside }) })));
    } catch (error) {
      console.warn('answer queue could not be stored', error);
      written = false;
    }
    const all = written && kept.length === entries.length;
    if (!all && stored) notify('notStored');
    stored = all;
  }

  // Entries set aside in an earlier run are tried again in this one.
  function load() {
    if (loaded) return;
    loaded = true;
    let list = [];
    try {
      list = storage.read();
    } catch (error) {
      console.warn('answer queue could not be read', error);
    }
    const earlier = (Array.isArray(list) ? list.filter(isEntry) : [])
      .map(({ aside, attempts, ...entry }) => ({ ...entry, attempts: aside ? 0 : Number(attempts) || 0 }));
    // Entries added before the stored ones were read keep their place after them.
    entries = [...earlier, ...entries];
    nextId = entries.reduce((max, entry) => Math.max(max, Number(entry.id) || 0), 0) + 1;
    entries = entries.map((entry) => ({ attempts: 0, ...entry, id: entry.id ?? nextId++ }));
  }

  // true when the backend replied (the entry is done), false when it got no reply.
  async function deliver(entry) {
    let response;
    inFlight = entry;
    try {
      response = await send(entry.params);
    } catch {
      response = null;
    } finally {
      inFlight = null;
    }
    if (isTransportFailure(response)) {
      entry.attempts = (Number(entry.attempts) || 0) + 1;
      persist();
      return false;
    }
    entries = entries.filter((candidate) => candidate !== entry);
    persist();
    return true;
  }

  function scheduleRetry(attempts) {
    if (retryTimer !== null) timers.clearTimeout(retryTimer);
    retryTimer = timers.setTimeout(() => {
      retryTimer = null;
      drain();
    }, retryDelay(attempts));
  }

  // An entry that keeps failing while another one gets through is refused on its own, not by
  // an outage: it is set aside (kept for the next start) so that it blocks nothing. A few of
  // the entries behind it are tried; in an outage they fail too and nothing is set aside.
  async function othersGetThrough(stuck) {
    const probes = entries.filter((entry) => !entry.aside && entry !== stuck && !sameQuestion(entry, stuck)).slice(0, MAX_PROBES);
    for (const probe of probes) {
      if (entries.includes(probe) && await deliver(probe)) return true;
    }
    return false;
  }

  function setAside(entry) {
    entry.aside = true;
    persist();
    if (!toldSetAside) notify('setAside');
    toldSetAside = true;
  }

  // Sends in order until the queue is empty ('done') or a send got no reply ('failed').
  async function drainPass() {
    for (;;) {
      const head = entries.find((entry) => !entry.aside);
      if (!head) return 'done';
      if (await deliver(head)) continue;
      if (head.attempts >= ATTEMPTS_BEFORE_ASIDE && await othersGetThrough(head)) {
        setAside(head);
        continue;
      }
      scheduleRetry(head.attempts);
      return 'failed';
    }
  }

  function run(task) {
    pass = task().finally(() => { pass = null; });
    return pass;
  }

  function drain() {
    load();
    if (pass || retryTimer !== null) return;
    run(drainPass);
  }

  function enqueue(params) {
    load();
    entries.push({ id: nextId++, params: { ...params }, attempts: 0 });
    persist();
    whenShown(drain);
  }

  // Sends now, back-off or not, every entry not set aside, in order. Resolves true once none
  // is left, false when one got no reply (it stays queued, its back-off goes on).
  async function flush() {
    load();
    const pending = () => entries.some((entry) => !entry.aside);
    while (pass) {
      // A pass that just met no reply: the network is down now, no use trying again.
      if ((await pass) === 'failed' && pending()) return false;
    }
    if (retryTimer !== null) timers.clearTimeout(retryTimer);
    retryTimer = null;
    const outcome = await run(async () => {
      for (const entry of entries.filter((candidate) => !candidate.aside)) {
        if (entries.includes(entry) && !(await deliver(entry))) return entry;
      }
      return null;
    });
    if (outcome) scheduleRetry(outcome.attempts);
    else drain();
    return !pending();
  }

  // A redo on the backend must not be undone by an older answer resent after it: waiting
  // entries that `match` are dropped; one already in flight cannot be called back.
  function withdraw(match) {
    load();
    const kept = entries.filter((entry) => entry === inFlight || !match(entry.params));
    if (kept.length === entries.length) return;
    entries = kept;
    persist();
  }

  return {
    enqueue,
    withdraw,
    flush,
    start: drain,
    get pending() { return entries.length; },
    get setAside() { return entries.filter((entry) => entry.aside).length; },
    get sending() { return pass !== null; },
    get idle() { return pass === null && retryTimer === null; },
  };
}

// A send started in the tap that answered would take its share of the processors (the
// network process, the proxy and the backend all wake up) while the answer is drawn, and
// make that frame late: the app's queue sends once the frame showing the answer is painted.
// A page that is not drawn (a hidden window) gets no frame; its answer goes a moment later.
export const UNDRAWN_SEND_MS = 250;

export function afterNextPaint(start) {
  let waiting = true;
  const once = () => {
    if (!waiting) return;
    waiting = false;
    start();
  };
  requestAnimationFrame(() => setTimeout(once, 0));
  setTimeout(once, UNDRAWN_SEND_MS);
}

let sharedQueue = null;

function queue() {
  if (!sharedQueue) {
    sharedQueue = createAnswerQueue({
      send: questions.answer,
      storage: { read: () => getStorage(STORAGE_KEYS.answerQueue), write: (list) => setStorage(STORAGE_KEYS.answerQueue, list) },
      notify: (kind) => Promise.resolve(showToast({ title: QUEUE_TEXT[kind], icon: 'none', duration: 3000 })).catch(() => {}),
      whenShown: afterNextPaint,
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

export function flushAnswers() {
  return queue().flush();
}

export function startAnswerQueue() {
  queue().start();
}
