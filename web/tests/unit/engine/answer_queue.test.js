// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  ATTEMPTS_BEFORE_ASIDE, FIRST_RETRY_MS, MAX_RETRY_MS, MAX_STORED_ANSWERS, UNDRAWN_SEND_MS,
  afterNextPaint, createAnswerQueue, isTransportFailure, retryDelay,
} from '../../../core/answer_queue.js';

vi.mock('@/runtime', () => import('../core/fake_runtime.js'));

const replied = (code = 0) => ({ statusCode: 200, data: { error_code: code } });
const noReply = () => ({ data: { error_code: -500, error_reason: 'request:fail timeout' } });
const proxyUpstreamFailed = () => ({ statusCode: 502, data: { error_code: -502, error_reason: 'proxy upstream failed: x' } });

// A backend whose replies are scripted per call; every call is recorded with its question id.
function fakeTransport(script = []) {
  const sent = [];
  const send = vi.fn(async (params) => {
    sent.push(params.chapter_question_id);
    const next = script.length ? script.shift() : replied;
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
    ['no HTTP response', noReply(), true],
    ["the proxy's 502", proxyUpstreamFailed(), true],
    ["the proxy's 503 when busy", { statusCode: 503, data: { error_code: -503, error_reason: 'desktop proxy is busy: too many connections' } }, true],
    ['a backend error reply', replied(-1), false],
    ['a backend 500 with its own envelope', { statusCode: 500, data: { error_code: 1 } }, false],
    ['success', replied(0), false],
  ])('%s → %s', (_, response, failed) => expect(isTransportFailure(response)).toBe(failed));

  it('backs off from one second, doubling, up to a minute', () => {
    expect([1, 2, 3, 4, 7, 8, 20].map(retryDelay)).toEqual([1000, 2000, 4000, 8000, 60000, 60000, 60000]);
  });
});

describe('answer queue', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('resends a failed answer with growing back-off and keeps later answers behind it', async () => {
    const transport = fakeTransport([noReply, proxyUpstreamFailed, noReply]);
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
    const transport = fakeTransport([() => replied(-1)]);
    const storage = memoryStorage();
    const queue = createAnswerQueue({ send: transport.send, storage });
    queue.enqueue({ chapter_question_id: 'q1', answer: 'A' });
    await vi.advanceTimersByTimeAsync(120000);
    expect(transport.sent).toEqual(['q1']);
    expect(storage.box.value).toEqual([]);
  });

  it('a thrown send counts as no reply', async () => {
    const send = vi.fn().mockRejectedValueOnce(new Error('boom')).mockResolvedValue(replied());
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
    const first = createAnswerQueue({ send: fakeTransport([noReply]).send, storage });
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
    release(replied());
    await settle();
    release(replied());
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

describe('the app queue sends once the answer is drawn', () => {
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it('not in the tap: after the next frame is painted, stored at once', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] });
    const transport = fakeTransport();
    const storage = memoryStorage();
    const queue = createAnswerQueue({ send: transport.send, storage, whenShown: afterNextPaint });
    queue.enqueue({ chapter_question_id: 'q1', answer: 'A' });
    expect(storage.box.value.map((e) => e.params.chapter_question_id)).toEqual(['q1']);
    await settle();
    expect(transport.sent).toEqual([]);
    await vi.advanceTimersByTimeAsync(20);
    expect(transport.sent).toEqual(['q1']);
    await vi.advanceTimersByTimeAsync(UNDRAWN_SEND_MS);
    expect(transport.sent).toEqual(['q1']);
  });

  it('in a page that draws no frame (a hidden window), a moment later', async () => {
    vi.useFakeTimers();
    vi.stubGlobal('requestAnimationFrame', () => 0);
    const transport = fakeTransport();
    const queue = createAnswerQueue({ send: transport.send, storage: memoryStorage(), whenShown: afterNextPaint });
    queue.enqueue({ chapter_question_id: 'q1', answer: 'A' });
    await vi.advanceTimersByTimeAsync(UNDRAWN_SEND_MS - 1);
    expect(transport.sent).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(transport.sent).toEqual(['q1']);
  });
});

// A backend reached per question: `refused` ids never get a reply in transport, and while
// `down` nothing does. Every send is recorded as [id, replied].
function network({ refused = [], down = false } = {}) {
  const state = { refused: new Set(refused), down, log: [] };
  state.send = vi.fn(async (params) => {
    const failed = state.down || state.refused.has(params.chapter_question_id);
    state.log.push([params.chapter_question_id, !failed]);
    return failed ? proxyUpstreamFailed() : replied();
  });
  state.delivered = () => state.log.filter(([, ok]) => ok).map(([id]) => id);
  return state;
}

// Winds the back-off clock on far enough for `attempts` more tries.
const windOn = (attempts) => vi.advanceTimersByTimeAsync(Array.from({ length: attempts }, (_, i) => retryDelay(i + 1)).reduce((a, b) => a + b, 0) + 10);

describe('an answer refused in transport for good', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it.each([
    ['one refused answer at the head is set aside; the others go through', ['q1'], ['q2', 'q3', 'q4'], ['q1']],
    ['two refused answers in a row are both set aside, the user told once', ['q1', 'q2'], ['q3', 'q4'], ['q1', 'q2']],
    ['a refused answer behind others waits its turn, then is set aside', ['q3'], ['q1', 'q2', 'q4'], ['q3']],
  ])('%s', async (_, refused, delivered, aside) => {
    const net = network({ refused });
    const storage = memoryStorage();
    const notify = vi.fn();
    const queue = createAnswerQueue({ send: net.send, storage, notify });
    for (const id of ['q1', 'q2', 'q3', 'q4']) queue.enqueue({ chapter_question_id: id });
    await windOn(ATTEMPTS_BEFORE_ASIDE * (refused.length + 1));
    expect(net.delivered()).toEqual(delivered);
    expect(storage.box.value.map((e) => [e.params.chapter_question_id, e.aside])).toEqual(aside.map((id) => [id, true]));
    expect(notify.mock.calls).toEqual([['setAside']]);
    expect(queue.pending).toBe(aside.length);
  });

  it('an outage sets nothing aside: when the backend is back the answers arrive in order', async () => {
    const net = network({ down: true });
    const notify = vi.fn();
    const queue = createAnswerQueue({ send: net.send, storage: memoryStorage(), notify });
    for (const id of ['q1', 'q2', 'q3']) queue.enqueue({ chapter_question_id: id });
    await windOn(ATTEMPTS_BEFORE_ASIDE + 3);
    expect(queue.setAside).toBe(0);
    net.down = false;
    await windOn(1);
    await vi.advanceTimersByTimeAsync(MAX_RETRY_MS);
    expect(net.delivered()).toEqual(['q1', 'q2', 'q3']);
    expect(notify).not.toHaveBeenCalled();
  });

  it('a set-aside answer is sent again at the next start, first', async () => {
    const storage = memoryStorage();
    const first = network({ refused: ['q1'] });
    const queue = createAnswerQueue({ send: first.send, storage });
    queue.enqueue({ chapter_question_id: 'q1' });
    queue.enqueue({ chapter_question_id: 'q2' });
    await windOn(ATTEMPTS_BEFORE_ASIDE + 1);
    expect(storage.box.value).toEqual([expect.objectContaining({ params: { chapter_question_id: 'q1' }, aside: true })]);

    const restarted = network();
    const again = createAnswerQueue({ send: restarted.send, storage });
    again.enqueue({ chapter_question_id: 'q3' });
    await settle();
    expect(restarted.delivered()).toEqual(['q1', 'q3']);
    expect(storage.box.value).toEqual([]);
  });
});

describe('storing the queue', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it(`keeps at most ${MAX_STORED_ANSWERS} answers in storage and says once that later ones are not kept; all are still sent`, async () => {
    const net = network({ down: true });
    const storage = memoryStorage();
    const notify = vi.fn();
    const queue = createAnswerQueue({ send: net.send, storage, notify });
    for (let i = 1; i <= MAX_STORED_ANSWERS + 2; i += 1) queue.enqueue({ chapter_question_id: `q${i}` });
    expect(storage.box.value).toHaveLength(MAX_STORED_ANSWERS);
    expect(storage.box.value.at(-1).params.chapter_question_id).toBe(`q${MAX_STORED_ANSWERS}`);
    expect(notify.mock.calls).toEqual([['notStored']]);
    net.down = false;
    await vi.advanceTimersByTimeAsync(FIRST_RETRY_MS);
    expect(net.delivered()).toHaveLength(MAX_STORED_ANSWERS + 2);
    expect(storage.box.value).toEqual([]);
  });

  it('a full storage is told to the user each time storing starts to fail; the answer is still sent', async () => {
    const net = network({ down: true });
    const storage = memoryStorage();
    const write = storage.write;
    storage.write = () => { throw new Error('QuotaExceededError'); };
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const notify = vi.fn();
    const queue = createAnswerQueue({ send: net.send, storage, notify });
    queue.enqueue({ chapter_question_id: 'q1' });
    queue.enqueue({ chapter_question_id: 'q2' });
    expect(notify.mock.calls).toEqual([['notStored']]);
    storage.write = write;
    queue.enqueue({ chapter_question_id: 'q3' });
    storage.write = () => { throw new Error('QuotaExceededError'); };
    queue.enqueue({ chapter_question_id: 'q4' });
    expect(notify.mock.calls).toEqual([['notStored'], ['notStored']]);
    net.down = false;
    await vi.advanceTimersByTimeAsync(FIRST_RETRY_MS);
    expect(net.delivered()).toEqual(['q1', 'q2', 'q3', 'q4']);
    vi.restoreAllMocks();
  });
});

describe('sending what waits now (hand-in)', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('sends at once, back-off or not, in order; answers set aside stay aside', async () => {
    const net = network({ refused: ['x'] });
    const queue = createAnswerQueue({ send: net.send, storage: memoryStorage() });
    for (const id of ['x', 'q1']) queue.enqueue({ chapter_question_id: id });
    await windOn(ATTEMPTS_BEFORE_ASIDE);
    expect(queue.setAside).toBe(1);
    net.down = true;
    for (const id of ['q2', 'q3']) queue.enqueue({ chapter_question_id: id });
    await windOn(2);
    net.down = false;
    net.log.length = 0;
    expect(await queue.flush()).toBe(true);
    expect(net.log).toEqual([['q2', true], ['q3', true]]);
    expect(queue.pending).toBe(1);
  });

  it('resolves false when one gets no reply; it stays queued', async () => {
    const net = network({ down: true });
    const queue = createAnswerQueue({ send: net.send, storage: memoryStorage() });
    queue.enqueue({ chapter_question_id: 'q1' });
    await settle();
    expect(await queue.flush()).toBe(false);
    expect(queue.pending).toBe(1);
    net.down = false;
    expect(await queue.flush()).toBe(true);
    expect(queue.pending).toBe(0);
  });

  it('waits for the answer in flight instead of sending it twice', async () => {
    let release;
    const send = vi.fn(() => new Promise((resolve) => { release = resolve; }));
    const queue = createAnswerQueue({ send, storage: memoryStorage() });
    queue.enqueue({ chapter_question_id: 'q1' });
    await settle();
    const flushed = queue.flush();
    await settle();
    expect(send).toHaveBeenCalledTimes(1);
    release(replied());
    expect(await flushed).toBe(true);
    expect(send).toHaveBeenCalledTimes(1);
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
    runtime.transportReplies({ fail: { errMsg: 'request:fail timeout' } });
    const first = await import('../../../core/answer_queue.js');
    first.enqueueAnswer({ chapter_question_id: 7, answer: 'AB' });
    // Sent once the answer is drawn, at the latest after UNDRAWN_SEND_MS (frames here run on
    // the real clock, the time-outs on the fake one).
    await vi.advanceTimersByTimeAsync(UNDRAWN_SEND_MS);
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
