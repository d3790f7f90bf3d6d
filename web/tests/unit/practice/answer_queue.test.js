// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAnswerQueue, isTransportFailure, retryDelay } from '../../../core/answer_queue.js';

vi.mock('@/runtime', () => import('../core/fake_runtime.js'));

const answered = (code = 0) => ({ statusCode: 200, data: { error_code: code } });
const noAnswer = () => ({ data: { error_code: -500, error_reason: 'request:fail timeout' } });
const proxyUpstreamFailed = () => ({ statusCode: 502, data: { error_code: -502, error_reason: 'proxy upstream failed: x' } });

// A backend whose answers are scripted per call; every call is recorded with its answer id.
function fakeTransport(script = []) {
  const sent = [];
  const send = vi.fn(async (params) => {
    sent.push(params.chapter_question_id);
    const next = script.length ? script.shift() : answered;
    return next();
  });
  return { send, sent, script };
}

function memoryStorage(initial = []) {
  const box = { value: initial };
  return { box, read: () => box.value, write: (list) => { box.value = JSON.parse(JSON.stringify(list)); } };
}

const settle = () => vi.advanceTimersByTimeAsync(0);

describe('what counts as a transport failure', () => {
  it.each([
    ['no HTTP answer', noAnswer(), true],
    ["the proxy's 502", proxyUpstreamFailed(), true],
    ["the proxy's 503 when busy", { statusCode: 503, data: { error_code: -503, error_reason: 'desktop proxy is busy: too many connections' } }, true],
    ['a backend error answer', answered(-1), false],
    ['a backend 500 with its own envelope', { statusCode: 500, data: { error_code: 1 } }, false],
    ['success', answered(0), false],
  ])('%s → %s', (_, response, failed) => expect(isTransportFailure(response)).toBe(failed));

  it('backs off from one second, doubling, up to a minute', () => {
    expect([1, 2, 3, 4, 7, 8, 20].map(retryDelay)).toEqual([1000, 2000, 4000, 8000, 60000, 60000, 60000]);
  });
});

describe('answer queue', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('resends a failed answer with growing back-off and keeps later answers behind it', async () => {
    const transport = fakeTransport([noAnswer, proxyUpstreamFailed, noAnswer]);
    const storage = memoryStorage();
    const queue = createAnswerQueue({ send: transport.send, storage });
    queue.enqueue({ chapter_question_id: 'q1', answer: 'A' });
    queue.enqueue({ chapter_question_id: 'q2', answer: 'B' });
    await settle();
    expect(transport.sent).toEqual(['q1']);
    expect(storage.box.value.map((e) => e.params.chapter_question_id)).toEqual(['q1', 'q2']);

    await vi.advanceTimersByTimeAsync(999);
    expect(transport.sent).toEqual(['q1']);
    await vi.advanceTimersByTimeAsync(1);
    expect(transport.sent).toEqual(['q1', 'q1']);
    await vi.advanceTimersByTimeAsync(1999);
    expect(transport.sent).toEqual(['q1', 'q1']);
    await vi.advanceTimersByTimeAsync(1);
    expect(transport.sent).toEqual(['q1', 'q1', 'q1']);
    await vi.advanceTimersByTimeAsync(4000);
    expect(transport.sent).toEqual(['q1', 'q1', 'q1', 'q1', 'q2']);
    expect(transport.send.mock.calls.map(([p]) => p.answer)).toEqual(['A', 'A', 'A', 'A', 'B']);
    expect(queue.pending).toBe(0);
    expect(storage.box.value).toEqual([]);
  });

  it('does not resend an answer the backend refused', async () => {
    const transport = fakeTransport([() => answered(-1)]);
    const storage = memoryStorage();
    const queue = createAnswerQueue({ send: transport.send, storage });
    queue.enqueue({ chapter_question_id: 'q1', answer: 'A' });
    await vi.advanceTimersByTimeAsync(120000);
    expect(transport.sent).toEqual(['q1']);
    expect(storage.box.value).toEqual([]);
  });

  it('a thrown send counts as no answer', async () => {
    const send = vi.fn().mockRejectedValueOnce(new Error('boom')).mockResolvedValue(answered());
    const queue = createAnswerQueue({ send, storage: memoryStorage() });
    queue.enqueue({ chapter_question_id: 'q1' });
    await settle();
    expect(queue.pending).toBe(1);
    await vi.advanceTimersByTimeAsync(1000);
    expect(send).toHaveBeenCalledTimes(2);
    expect(queue.pending).toBe(0);
  });

  it('a new run sends what the previous run left, before its own answers', async () => {
    const storage = memoryStorage();
    const first = createAnswerQueue({ send: fakeTransport([noAnswer]).send, storage });
    first.enqueue({ chapter_question_id: 'q1', answer: 'C' });
    await settle();
    expect(storage.box.value).toHaveLength(1);

    const transport = fakeTransport();
    const second = createAnswerQueue({ send: transport.send, storage });
    second.enqueue({ chapter_question_id: 'q2', answer: 'D' });
    await settle();
    expect(transport.send.mock.calls.map(([p]) => [p.chapter_question_id, p.answer])).toEqual([['q1', 'C'], ['q2', 'D']]);
    expect(storage.box.value).toEqual([]);
  });

  it('withdrawing drops waiting answers of a question but not the one in flight', async () => {
    let release;
    const send = vi.fn(() => new Promise((resolve) => { release = resolve; }));
    const storage = memoryStorage();
    const queue = createAnswerQueue({ send, storage });
    for (const [id, answer] of [['q1', 'A'], ['q2', 'B'], ['q1', 'C']]) queue.enqueue({ chapter_question_id: id, answer });
    await settle();
    queue.withdraw((params) => params.chapter_question_id === 'q1');
    expect(storage.box.value.map((e) => e.params.answer)).toEqual(['A', 'B']);
    release(answered());
    await settle();
    release(answered());
    await settle();
    expect(send.mock.calls.map(([p]) => p.answer)).toEqual(['A', 'B']);
    expect(queue.pending).toBe(0);
  });

  it('ignores unreadable stored entries', async () => {
    const transport = fakeTransport();
    const queue = createAnswerQueue({ send: transport.send, storage: memoryStorage([null, 'x', { params: { chapter_question_id: 'q9' } }]) });
    queue.start();
    await settle();
    expect(transport.sent).toEqual(['q9']);
  });
});

describe('the client answer queue through the request layer', () => {
  beforeEach(() => {
    vi.resetModules();
    localStorage.clear();
    vi.useFakeTimers();
    vi.spyOn(console, 'log').mockImplementation(() => {});
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it('keeps an undelivered answer across a restart and sends it with the session of the moment', async () => {
    const runtime = await import('@/runtime');
    const { setDeviceSid } = await import('../../../core/device.js');
    setDeviceSid('sid-answering');
    runtime.transportAnswers({ fail: { errMsg: 'request:fail timeout' } });
    const first = await import('../../../core/answer_queue.js');
    first.enqueueAnswer({ chapter_question_id: 7, answer: 'AB' });
    await settle();
    expect(runtime.request).toHaveBeenCalledTimes(1);

    // The app is closed before the retry and started again under another account.
    vi.clearAllTimers();
    vi.resetModules();
    const again = await import('@/runtime');
    again.request.mockClear();
    (await import('../../../core/device.js')).setDeviceSid('sid-other');
    const second = await import('../../../core/answer_queue.js');
    second.startAnswerQueue();
    await settle();
    expect(again.request).toHaveBeenCalledTimes(1);
    const sent = again.request.mock.calls[0][0];
    expect(sent.url).toMatch(/questions\/answer_question$/);
    expect(sent.data).toMatchObject({ chapter_question_id: 7, answer: 'AB', sid: 'sid-answering' });
    await settle();
    const { STORAGE_KEYS } = await import('../../../core/storage.js');
    expect(localStorage.getItem(STORAGE_KEYS.answerQueue)).not.toContain('AB');
  });
});
