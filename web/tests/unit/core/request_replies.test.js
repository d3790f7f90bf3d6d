// @vitest-environment jsdom
import { describe, it, expect, beforeEach, afterEach, vi } from 'vitest';
import { RESPONSE_KEY, encryptForTest } from './des_fixture.js';

vi.mock('@/runtime', () => import('./fake_runtime.js'));

let runtime;
let request;
let device;
let config;

// Each test gets a fresh page life: no cached key, no retrieval under way.
beforeEach(async () => {
  vi.resetModules();
  vi.clearAllMocks();
  localStorage.clear();
  delete window.__TVR__;
  delete window.__TVR_INTERNALS__;
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  runtime = await import('@/runtime');
  request = (await import('../../../core/request.js')).default;
  device = await import('../../../core/device.js');
  config = (await import('../../../core/config.js')).default;
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

function shellWithKey(reply = RESPONSE_KEY) {
  const invoke = vi.fn(() => (reply instanceof Error ? Promise.reject(reply) : Promise.resolve(reply)));
  window.__TVR_INTERNALS__ = { invoke };
  return invoke;
}

const envelope = { error_code: 0, error_reason: '', list: ['题'] };

describe('decoding reply bodies', () => {
  it('takes a JSON reply as it is without asking the shell for the key', async () => {
    const invoke = shellWithKey();
    runtime.transportReplies(runtime.replyWith(envelope));
    const res = await request.postApiRequest('x');
    expect(res).toMatchObject({ data: envelope, statusCode: 200 });
    expect(invoke).not.toHaveBeenCalled();
  });

  it.each([
    ['Base64 DES ciphertext', (c) => c],
    ['ciphertext with surrounding blanks', (c) => `\n  ${c}  \n`],
    ['ciphertext inside a JSON string literal', (c) => JSON.stringify(c)],
  ])('deciphers %s under the shell\'s key', async (_, wrap) => {
    shellWithKey();
    runtime.transportReplies(runtime.replyWith(wrap(encryptForTest(JSON.stringify(envelope)))));
    expect((await request.postApiRequest('x')).data).toEqual(envelope);
  });

  it.each([
    ['blanks', '   \n ', {}],
    ['an empty body', '', ''],
    ['undecipherable text', '<html>502 Bad Gateway</html>', '<html>502 Bad Gateway</html>'],
    ['ciphertext under another key', encryptForTest('{"error_code":0}', 'Other123'), encryptForTest('{"error_code":0}', 'Other123')],
    ['ciphertext of something that is not JSON', encryptForTest('hello'), encryptForTest('hello')],
  ])('%s: resolves with %j', async (_, body, expected) => {
    shellWithKey();
    runtime.transportReplies(runtime.replyWith(body, 502));
    const res = await request.getRequest('x');
    expect(res.data).toEqual(expected);
    expect(res.statusCode).toBe(502);
  });

  it('outside the shell tries the configured key only, so with none ciphertext stays text', async () => {
    const body = encryptForTest(JSON.stringify(envelope));
    runtime.transportReplies(runtime.replyWith(body), runtime.replyWith(body));
    expect((await request.getRequest('x')).data).toBe(body);
    config.root.des_key = RESPONSE_KEY;
    expect((await request.getRequest('x')).data).toEqual(envelope);
  });
});

describe('response key retrieval', () => {
  const cipher = () => runtime.replyWith(encryptForTest(JSON.stringify(envelope)));

  it('asks the shell once for concurrent calls and reuses the cached key later', async () => {
    const invoke = shellWithKey();
    runtime.transportReplies(cipher(), cipher(), cipher());
    const replies = await Promise.all([request.getRequest('a'), request.postApiRequest('b')]);
    expect(replies.map((r) => r.data)).toEqual([envelope, envelope]);
    expect((await request.getRequest('c')).data).toEqual(envelope);
    expect(invoke).toHaveBeenCalledTimes(1);
    expect(invoke).toHaveBeenCalledWith('get_encrypted_key', undefined);
    expect(config.root.des_key).toBe(RESPONSE_KEY);
  });

  it('warns after a failed retrieval and tries again at the next enciphered reply', async () => {
    const invoke = vi.fn()
      .mockRejectedValueOnce(new Error('bridge down'))
      .mockResolvedValueOnce(RESPONSE_KEY);
    window.__TVR_INTERNALS__ = { invoke };
    runtime.transportReplies(cipher(), cipher());
    expect((await request.getRequest('a')).data).toEqual(expect.any(String));
    expect(console.warn).toHaveBeenCalledWith('get_encrypted_key failed', expect.any(Error));
    expect((await request.getRequest('b')).data).toEqual(envelope);
    expect(invoke).toHaveBeenCalledTimes(2);
  });

  it.each([
    [{ key: ` ${RESPONSE_KEY} ` }],
    [{ desKey: RESPONSE_KEY }],
    [{ encryptedKey: RESPONSE_KEY }],
    [` ${RESPONSE_KEY}\n`],
  ])('accepts the shell\'s reply %j as the key', async (reply) => {
    shellWithKey(reply);
    runtime.transportReplies(cipher());
    expect((await request.getRequest('a')).data).toEqual(envelope);
  });

  it('prefers the public bridge over the internal one', async () => {
    const internal = vi.fn(() => Promise.resolve('Wrong000'));
    const publicInvoke = vi.fn(() => Promise.resolve(RESPONSE_KEY));
    window.__TVR_INTERNALS__ = { invoke: internal };
    window.__TVR__ = { core: { invoke: publicInvoke } };
    runtime.transportReplies(cipher());
    expect((await request.getRequest('a')).data).toEqual(envelope);
    expect(internal).not.toHaveBeenCalled();
  });
});

describe('calls never reject', () => {
  it.each([
    [{ errMsg: 'request:fail timeout' }, 'request:fail timeout'],
    [{}, '网络请求失败，请稍后重试'],
  ])('no HTTP response %j resolves with error_code -500 and our network message; the reason goes to the console', async (failure, reason) => {
    runtime.transportReplies({ fail: failure });
    const res = await request.postApiRequest('x');
    expect(res).toEqual({ data: { error_code: -500, error_reason: '网络请求失败，请稍后重试' }, errMsg: reason, raw: failure });
    expect(console.warn).toHaveBeenCalledWith('backend not reached:', expect.stringMatching(/\/x$/), reason);
  });

  it('a store that cannot keep the new device number still lets the call resolve', async () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => { throw new Error('quota exceeded'); });
    const res = await request.postApiRequest('x');
    expect(res.data).toEqual({ error_code: -500, error_reason: 'setStorageSync:fail quota exceeded' });
    expect(runtime.request).not.toHaveBeenCalled();
  });

  it('a transport that throws outright still resolves', async () => {
    runtime.request.mockImplementationOnce(() => { throw new Error('boom'); });
    expect((await request.getRequest('x')).data.error_code).toBe(-500);
  });
});

describe('session take-over', () => {
  it.each([
    [{ error_code: -3, sid: 'new1' }, 'new1'],
    [{ error_code: 0, sid: '' }, 'old'],
    [{ error_code: 0 }, 'old'],
  ])('reply %j leaves the stored sid as %s', async (reply, expected) => {
    device.setDeviceSid('old');
    runtime.transportReplies(runtime.replyWith(reply));
    await request.postApiRequest('users/login');
    expect(device.getDeviceSid()).toBe(expected);
  });

  it('an enciphered reply hands over its sid too', async () => {
    shellWithKey();
    runtime.transportReplies(runtime.replyWith(encryptForTest('{"error_code":0,"sid":"9s1"}')));
    await request.postApiRequest('users/login');
    expect(device.isLogin()).toBe(true);
  });
});

describe('the -99/-100 jump', () => {
  it('-100 to app://users/login replaces the page with login 100 ms later, even without a session', async () => {
    vi.useFakeTimers();
    runtime.transportReplies(runtime.replyWith({ error_code: -100, error_url: ' app://users/login ' }));
    const res = await request.postApiRequest('users/detail');
    expect(res.data.error_code).toBe(-100);
    await vi.advanceTimersByTimeAsync(99);
    expect(runtime.redirectTo).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(runtime.hideLoading).toHaveBeenCalled();
    expect(runtime.redirectTo).toHaveBeenCalledWith({ url: '/pages/login/index' });
    expect(runtime.reLaunch).not.toHaveBeenCalled();
  });

  it.each([
    [{ error_code: '-99', error_url: '/pages/notes/index' }, 1],
    [{ error_code: -99, error_url: '   ' }, 0],
    [{ error_code: -99 }, 0],
    [{ error_code: -200, error_url: '/pages/notes/index' }, 0],
    [{ error_code: -1, error_url: '/pages/notes/index' }, 0],
  ])('%j navigates %i times', async (reply, times) => {
    vi.useFakeTimers();
    device.setDeviceSid('d1');
    runtime.transportReplies(runtime.replyWith(reply));
    await request.getApiRequest('x');
    await vi.advanceTimersByTimeAsync(200);
    expect(runtime.redirectTo).toHaveBeenCalledTimes(times);
  });
});

describe('what the user reads when the backend was not reached', () => {
  const NETWORK = '网络请求失败，请稍后重试';
  it.each([
    ['the proxy could not connect', 502, { error_code: -502, error_reason: 'proxy upstream failed: Failed to connect to 127.0.0.1 port 40093 after 0 ms: Couldn\'t connect to server' }, NETWORK],
    ['the proxy timed out on the backend', 502, { error_code: -502, error_reason: 'proxy upstream failed: Operation timed out after 50001 milliseconds with 0 bytes received' }, NETWORK],
    ['the backend broke off its reply', 502, { error_code: -502, error_reason: 'read upstream response failed: end of stream' }, NETWORK],
    ['the proxy is busy', 503, { error_code: -503, error_reason: 'desktop proxy is busy: too many connections' }, NETWORK],
    ['the proxy could not read the request', 400, { error_code: -400, error_reason: 'read request body failed: end of stream' }, NETWORK],
    ["the backend's own 502 envelope", 502, { error_code: -502, error_reason: '服务维护中' }, '服务维护中'],
    ["the backend's own error", 200, { error_code: 3, error_reason: 'proxy upstream failed: looks alike' }, 'proxy upstream failed: looks alike'],
    ["the proxy's 404 for a path it does not serve", 404, { error_code: -404, error_reason: 'desktop proxy only supports /api and /wxcx' }, 'desktop proxy only supports /api and /wxcx'],
  ])('%s', async (_, status, body, shown) => {
    runtime.transportReplies(runtime.replyWith(body, status));
    const res = await request.postApiRequest('questions/list');
    expect(res.statusCode).toBe(status);
    expect(res.data).toEqual({ ...body, error_reason: shown });
    const told = console.warn.mock.calls.filter(([line]) => line === 'backend not reached:');
    expect(told).toEqual(shown === NETWORK ? [['backend not reached:', expect.stringMatching(/\/questions\/list$/), body.error_reason]] : []);
  });
});

describe('console lines of replies', () => {
  it('keep their names and mask every session id', async () => {
    const reply = { error_code: -100, error_url: '/touch/a?code=1&sid=12s9f', sid: '12s9f', data: { device_sid: 'd77' }, list: [1] };
    runtime.transportReplies(runtime.replyWith(JSON.stringify(reply)));
    await request.postApiRequest('users/detail');
    const logged = console.log.mock.calls.filter(([line]) => ['response1: ', 'handleErrorJump'].includes(line));
    const masked = { error_code: -100, error_url: '/touch/a?code=1&sid=***', sid: '***', data: { device_sid: '***' }, list: [1] };
    expect(logged).toEqual([['response1: ', masked], ['handleErrorJump', masked]]);
    expect(JSON.stringify(console.log.mock.calls)).not.toMatch(/12s9f|d77/);
    expect(device.getDeviceSid()).toBe('12s9f');
  });
});
