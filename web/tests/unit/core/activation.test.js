// @vitest-environment jsdom
import { describe, it, expect, beforeEach, afterEach, vi } from 'vitest';
import { RESPONSE_KEY, encryptForTest } from './des_fixture.js';

vi.mock('@/runtime', () => import('./fake_runtime.js'));

let runtime;
let activation;
let device;

// A fresh page life per test: nothing under way, the forced re-activation unused.
beforeEach(async () => {
  vi.resetModules();
  vi.clearAllMocks();
  localStorage.clear();
  delete window.__TVR_INTERNALS__;
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  runtime = await import('@/runtime');
  activation = await import('../../../core/activation.js');
  device = await import('../../../core/device.js');
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const reply = (data) => ({ data, statusCode: 200, header: {}, errMsg: 'request:ok' });
const timeout = { fail: { errMsg: 'request:fail timeout' } };

describe('when activation is needed', () => {
  it('with a session stored resolves true at once without a request', async () => {
    device.setDeviceSid('d1');
    await expect(activation.tryActivateDevice()).resolves.toBe(true);
    expect(runtime.request).not.toHaveBeenCalled();
  });

  it('forceRefresh sends the request with the stored sid in the form-encoded common payload', async () => {
    device.setDeviceSid('d1');
    runtime.transportReplies(reply({ error_code: 0, sid: 'd2' }));
    await expect(activation.tryActivateDevice({ forceRefresh: true })).resolves.toBe(true);
    const [opts] = runtime.request.mock.calls[0];
    expect(opts.url.endsWith('api/devices/active')).toBe(true);
    expect(opts).toMatchObject({ method: 'POST', header: { 'content-type': 'application/x-www-form-urlencoded', Country: '4' } });
    expect(opts.data).toMatchObject({ sid: 'd1', code: 'tavro', dno: expect.stringMatching(/^[0-9a-f]{34}$/) });
    expect(device.getDeviceSid()).toBe('d2');
  });

  it('callers at the same time share one request', async () => {
    runtime.transportReplies(reply({ error_code: 0, sid: 'd9' }));
    const results = await Promise.all([activation.tryActivateDevice(), activation.tryActivateDevice(), activation.acceptProtocolAndActivate()]);
    expect(results).toEqual([true, true, true]);
    expect(runtime.request).toHaveBeenCalledTimes(1);
    expect(device.getProtocolAccepted()).toBe(true);
  });
});

describe('reading the reply', () => {
  it.each([
    [{ sid: 'a' }, 'a'],
    [{ data: { sid: 'b' } }, 'b'],
    [{ device_sid: 'c' }, 'c'],
    [{ data: { device_sid: 'd' } }, 'd'],
    [{ session_id: 'e' }, 'e'],
    [{ data: { session_id: 'f' } }, 'f'],
    [{ result: { sid: 'g' } }, 'g'],
    [{ result: { data: { sid: 'h' } } }, 'h'],
    [{ sid: '', data: { sid: 'i' }, device_sid: 'x' }, 'i'],
  ])('finds the session id in %j', async (body, sid) => {
    runtime.transportReplies(reply({ error_code: 0, ...body }));
    await expect(activation.tryActivateDevice()).resolves.toBe(true);
    expect(device.getDeviceSid()).toBe(sid);
  });

  it('deciphers an enciphered reply with the shell\'s key', async () => {
    window.__TVR_INTERNALS__ = { invoke: () => Promise.resolve(RESPONSE_KEY) };
    runtime.transportReplies(reply(encryptForTest('{"error_code":0,"sid":"enc1"}')));
    await activation.tryActivateDevice();
    expect(device.getDeviceSid()).toBe('enc1');
  });

  it.each([
    ['an empty body', ''],
    ['a body of blanks', '  '],
    ['an undecodable body', 'not json at all'],
    ['a number', 5],
  ])('%s counts as success without a session id', async (_, body) => {
    runtime.transportReplies(reply(body));
    await expect(activation.tryActivateDevice()).resolves.toBe(true);
    expect(device.getDeviceSid()).toBe('');
    expect(console.warn).toHaveBeenCalledWith('activate device success without sid, continue startup flow');
    expect(activation.getLastActivationErrorMessage()).toBe('设备初始化失败，请稍后重试');
  });

  it('warns when a deciphering attempt raises', async () => {
    window.__TVR_INTERNALS__ = { invoke: () => Promise.resolve('Other123') };
    runtime.transportReplies(reply(encryptForTest('{"error_code":0}')));
    await activation.tryActivateDevice();
    expect(console.warn).toHaveBeenCalledWith('devices/active decrypt failed', expect.any(Error));
  });

  it('-1 with a blank reason and no sid goes on without a session', async () => {
    runtime.transportReplies(reply({ error_code: -1, error_reason: ' ' }));
    await expect(activation.tryActivateDevice()).resolves.toBe(true);
    expect(console.warn).toHaveBeenCalledWith('activate device returned empty business error, continue without sid');
  });

  it.each([
    [{ error_code: -1, error_reason: '设备被禁用' }, '设备被禁用'],
    [{ error_code: -7, error_reason: '' }, '设备激活失败'],
    [{ error_code: '-7', error_reason: '拒绝' }, '拒绝'],
    [{ error_code: -502, error_reason: 'upstream request timed out' }, '网络未就绪，请确认模拟器或手机已联网后重试'],
    [{ error_code: -502, error_reason: 'connection refused' }, 'connection refused'],
  ])('a refusal %j fails with the message %s and no retry', async (body, message) => {
    runtime.transportReplies(reply(body));
    await expect(activation.tryActivateDevice()).resolves.toBe(false);
    expect(activation.getLastActivationErrorMessage()).toBe(message);
    expect(runtime.request).toHaveBeenCalledTimes(1);
  });
});

describe('network retries', () => {
  it('retries a time-out after 1,200 ms and then 2,400 ms, then gives up with the not-ready message', async () => {
    vi.useFakeTimers();
    runtime.transportReplies(timeout, timeout, timeout);
    const result = activation.tryActivateDevice();
    await vi.advanceTimersByTimeAsync(1199);
    expect(runtime.request).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(runtime.request).toHaveBeenCalledTimes(2);
    await vi.advanceTimersByTimeAsync(2399);
    expect(runtime.request).toHaveBeenCalledTimes(2);
    await vi.advanceTimersByTimeAsync(1);
    expect(runtime.request).toHaveBeenCalledTimes(3);
    await expect(result).resolves.toBe(false);
    await vi.advanceTimersByTimeAsync(10000);
    expect(runtime.request).toHaveBeenCalledTimes(3);
    expect(activation.getLastActivationErrorMessage()).toBe('网络未就绪，请确认模拟器或手机已联网后重试');
  });

  it('stops retrying once an attempt gets through', async () => {
    vi.useFakeTimers();
    runtime.transportReplies(timeout, reply({ error_code: 0, sid: 'late' }));
    const result = activation.tryActivateDevice();
    await vi.advanceTimersByTimeAsync(1200);
    await expect(result).resolves.toBe(true);
    expect(device.getDeviceSid()).toBe('late');
  });

  it.each([
    ['a refused connection', { fail: { errMsg: 'request:fail' } }, 'request:fail'],
    ['a failure without a message', { fail: {} }, '设备激活失败，请检查网络'],
    ['a -500 reply of another kind', reply({ error_code: -500, error_reason: 'server busy' }), 'server busy'],
  ])('%s is not retried', async (_, outcome, message) => {
    runtime.transportReplies(outcome);
    await expect(activation.tryActivateDevice()).resolves.toBe(false);
    expect(runtime.request).toHaveBeenCalledTimes(1);
    expect(activation.getLastActivationErrorMessage()).toBe(message);
  });
});

describe('the forced re-activation', () => {
  const reinstall = { error_code: 3, error_reason: '请卸载后重新安装' };

  it('drops the stored session and asks once more, once per page life', async () => {
    device.setDeviceSid('d-old');
    runtime.transportReplies(reply(reinstall), reply({ error_code: 0, sid: 'd-new' }));
    await expect(activation.tryActivateDevice({ forceRefresh: true })).resolves.toBe(true);
    expect(runtime.request).toHaveBeenCalledTimes(2);
    expect(runtime.request.mock.calls[1][0].data).not.toHaveProperty('sid');
    expect(device.getDeviceSid()).toBe('d-new');

    runtime.transportReplies(reply(reinstall));
    await expect(activation.tryActivateDevice({ forceRefresh: true })).resolves.toBe(false);
    expect(runtime.request).toHaveBeenCalledTimes(3);
    expect(activation.getLastActivationErrorMessage()).toBe('请卸载后重新安装');
  });

  it('a repeated refusal within the forced request does not loop', async () => {
    runtime.transportReplies(reply(reinstall), reply(reinstall));
    await expect(activation.tryActivateDevice()).resolves.toBe(false);
    expect(runtime.request).toHaveBeenCalledTimes(2);
  });
});
