// @vitest-environment jsdom
// The practice engine and the answer queue over the real request layer against the
// substitute backend, which loses a share of answer submissions in transport: every answer
// the screen showed must end up recorded, also those resent only after a restart.
import { afterAll, beforeAll, expect, it, vi } from 'vitest';
import { questions } from '../../../api/questions.js';
import { createAnswerQueue } from '../../../core/answer_queue.js';
import { getDeviceSid } from '../../../core/device.js';
import { getApiRequest, postApiRequest, postRequest } from '../../../core/request.js';
import { STORAGE_KEYS, getStorage, setStorage } from '../../../core/storage.js';
import { isMatchingQuestion, isMultiChoiceQuestion, isOneTapQuestion } from '../../../engine/question_rules.js';
import { createQuestionSession } from '../../../engine/session.js';
import { connectClient, startBackend, until } from '../dev_backend.js';

const SET = { method: 'chapter_questions', course_id: '11', chapter_menu_id: '1103', exam_mode: '1' }; // 50 questions, none done
// The substitute backend's switch and log address the answer call by its path.
const ANSWER_PATH = 'questions/answer_question';
let backend;

async function control(action, { method = 'POST', body } = {}) {
  const response = await fetch(`${backend.url}/__control/${action}`, {
    method,
    ...(body !== undefined && { body: JSON.stringify(body), headers: { 'Content-Type': 'application/json' } }),
  });
  return response.json();
}

// A retry clock the test winds on by hand, so back-off costs no real time.
function handClock() {
  const due = new Map();
  let ids = 0;
  return {
    setTimeout: (fn) => { ids += 1; due.set(ids, fn); return ids; },
    clearTimeout: (id) => due.delete(id),
    fireAll() {
      const fns = [...due.values()];
      due.clear();
      fns.forEach((fn) => fn());
      return fns.length;
    },
  };
}

function clientQueue(clock) {
  return createAnswerQueue({
    send: questions.answer,
    storage: { read: () => getStorage(STORAGE_KEYS.answerQueue), write: (list) => setStorage(STORAGE_KEYS.answerQueue, list) },
    timers: clock,
  });
}

function openSession(queue) {
  const session = createQuestionSession({
    postApiRequest,
    getApiRequest,
    postRequest,
    queueAnswer: (params) => queue.enqueue({ ...params, sid: getDeviceSid() }),
    readSettings: () => ({ font_model: 1, light_model: false, is_reading_mode: false, auto_next: false, node_explain: false }),
    isLoggedIn: () => Boolean(getDeviceSid()),
    goLogin: () => { throw new Error('not signed in'); },
    navigate: () => {},
    toast: (text) => { throw new Error(`unexpected toast ${text}`); },
    showLoading: () => {},
    hideLoading: () => {},
    setTitle: () => {},
    openAlert: () => {},
    createAudio: () => ({}),
  });
  return session;
}

function answerCurrent(session) {
  const record = session.state.questions_current;
  if (isOneTapQuestion(record)) {
    session.checkAnswer('A');
  } else if (isMultiChoiceQuestion(record)) {
    session.checkAnswer('A');
    session.checkAnswer('B');
    session.answerQuestion();
  } else if (isMatchingQuestion(record)) {
    (record.test_items || []).forEach((_, i) => session.checkAnswer('B', { testIndex: i }));
    session.answerQuestion();
  } else {
    session.inputAnswer(`第${record.index + 1}题的回答`);
    session.answerQuestion();
  }
  return session.state.questions_current;
}

beforeAll(async () => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
  backend = await startBackend();
  expect(await connectClient(backend)).toBe(true);
  await control('switches', { body: { path: ANSWER_PATH, fail: 'drop', share: 0.3, seed: 11 } });
});

afterAll(async () => {
  vi.restoreAllMocks();
  await backend?.close();
});

it('records every answer of a 50-question run with 30 % of submissions lost, across a restart', async () => {
  const shown = new Map();
  const firstClock = handClock();
  const firstQueue = clientQueue(firstClock);
  const session = openSession(firstQueue);
  await session.open(SET);
  for (let n = 0; n < 50; n += 1) {
    await until(() => session.state.questions_current && !session.state.is_get_question, 'a question');
    const record = answerCurrent(session);
    shown.set(record.index + 1, record.user_answer);
    await until(() => !firstQueue.sending, 'the first send');
    if (n < 49) await session.next();
  }
  expect([...shown.keys()]).toEqual(Array.from({ length: 50 }, (_, i) => i + 1));
  // The app closes with answers still waiting for their retry: the first run's clock stops.
  expect(firstQueue.pending).toBeGreaterThan(0);
  session.unload();

  const secondClock = handClock();
  const secondQueue = clientQueue(secondClock);
  secondQueue.start();
  for (let rounds = 0; secondQueue.pending; rounds += 1) {
    expect(rounds).toBeLessThan(200);
    await until(() => !secondQueue.sending, 'a send');
    secondClock.fireAll();
  }

  const { answers } = await control(`practice/answers?${new URLSearchParams({ sid: getDeviceSid(), ...SET })}`, { method: 'GET' });
  expect(answers.map((row) => [row.answer_position, row.answer])).toEqual([...shown.entries()]);
  const log = await control(`log?path=${encodeURIComponent(`/api/${ANSWER_PATH}`)}`, { method: 'GET' });
  expect(log.entries.length).toBeGreaterThan(50);
}, 120000);
