import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createQrLoginFlow, afterLoginTarget, QR_TEXT, POLL_INTERVAL_MS } from '../../../pages/login/qr_flow';
import { readQrCodeReply, readSessionId, classifyStatusWord } from '../../../pages/login/scan_reply';

function envelope(data) {
  return Promise.resolve({ data });
}

function setup(overrides = {}) {
  const calls = { toasts: [], sids: [], jumps: [], scanKeys: [] };
  const results = [];
  const services = {
    activate: vi.fn(async () => true),
    activationError: () => '设备激活失败',
    requestQrCode: vi.fn(() => envelope({ error_code: 0, qr_code_url: 'http://x/qr.png', token: 'k1' })),
    requestScanResult: vi.fn((key) => {
      calls.scanKeys.push(key);
      return envelope(results.length ? results.shift() : { error_code: 0, status: 'waiting' });
    }),
    storeSid: (sid) => calls.sids.push(sid),
    toast: (title, icon) => calls.toasts.push(icon ? `${title}|${icon}` : title),
    afterLogin: async (url) => calls.jumps.push(url),
    ...overrides,
  };
  const published = [];
  const flow = createQrLoginFlow(services, (patch) => published.push(patch));
  return { flow, services, calls, results, published };
}

describe('reading the QR login replies', () => {
  it.each([
    [{ qr_code_url: ' a ', token: 't' }, 'a', 't'],
    [{ url: 'u', scan_key: 'k' }, 'u', 'k'],
    [{ qrcode: '', image_url: 'img', token: 0, uuid: 'uu' }, 'img', 'uu'],
    [{ data: { qrcode: 'nested', login_key: 42 } }, 'nested', '42'],
    [{ qr_code_url: 0, data: { image_url: '' } }, '', ''],
  ])('%j gives image %s and key %s', (reply, imageUrl, scanKey) => {
    expect(readQrCodeReply(reply)).toEqual({ imageUrl, scanKey });
  });

  it.each([
    [{ sid: 's1' }, 's1'],
    [{ sid: '', data: { device_sid: 'd' } }, 'd'],
    [{ result: { data: { sid: 'deep' } } }, 'deep'],
    [{ result: { sid: false } }, ''],
  ])('session id of %j is %s', (reply, sid) => {
    expect(readSessionId(reply)).toBe(sid);
  });

  it.each([
    [{ status: 'EXPIRED' }, 'expired'],
    [{ state: 'timeout' }, 'expired'],
    [{ data: { status: 'invalid' } }, 'expired'],
    [{ login_status: 'scan' }, 'scanned'],
    [{ status: 'confirmed_pending' }, 'scanned'],
    [{ status: 'something_new' }, 'waiting'],
    [{}, 'waiting'],
  ])('status of %j is %s', (reply, kind) => {
    expect(classifyStatusWord(reply)).toBe(kind);
  });
});

describe('after-login target', () => {
  it.each([
    ['app://users/multiple_account_login?a=1', '/pages/mine/index', 'app://users/multiple_account_login?a=1'],
    ['', ' /pages/mine/index ', '/pages/mine/index'],
    ['', '', '/pages/home/index'],
    ['  ', '/pages/mine/index', '/pages/home/index'],
  ])('error_url %j and jump %j lead to %s', (errorUrl, jumpUrl, target) => {
    expect(afterLoginTarget(errorUrl, jumpUrl)).toBe(target);
  });
});

describe('QR login flow', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.spyOn(console, 'warn').mockImplementation(() => {});
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it('loads a code, polls every two seconds and logs in once a session id comes', async () => {
    const { flow, calls, results, services } = setup();
    results.push({ error_code: 0, status: 'waiting' }, { error_code: 0, status: 'scanned' }, { error_code: 0, result: { data: { sid: 's9' } }, error_url: '' });
    await flow.loadQrCode();
    expect(flow.state).toMatchObject({ qrCodeUrl: 'http://x/qr.png', qrLoginToken: 'k1', qrLoading: false });
    await vi.advanceTimersByTimeAsync(0);
    expect(calls.scanKeys).toEqual(['k1']);
    expect(flow.state.qrLoginStatusText).toBe(QR_TEXT.prompt);
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS);
    expect(flow.state.qrLoginStatusText).toBe(QR_TEXT.scanned);
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS);
    expect(calls.sids).toEqual(['s9']);
    expect(calls.toasts).toEqual(['登录成功|success']);
    expect(calls.jumps).toEqual(['']);
    expect(flow.state.qrLoginStatusText).toBe(QR_TEXT.succeeded);
    expect(flow.polling).toBe(false);
    // Once logged in, nothing restarts the poll.
    flow.show();
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS * 3);
    expect(services.requestScanResult).toHaveBeenCalledTimes(3);
  });

  it('stops polling at an expired key and resumes it on demand until the next expired reply', async () => {
    const { flow, services } = setup({ requestScanResult: vi.fn(() => envelope({ error_code: 0, status: 'Expired' })) });
    await flow.loadQrCode();
    await vi.advanceTimersByTimeAsync(0);
    expect(flow.state.qrLoginStatusText).toBe(QR_TEXT.expired);
    expect(flow.polling).toBe(false);
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS * 3);
    expect(services.requestScanResult).toHaveBeenCalledTimes(1);
    flow.hide();
    flow.show();
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS);
    expect(services.requestScanResult).toHaveBeenCalledTimes(2);
    expect(flow.polling).toBe(false);
  });

  it('keeps polling while the backend refuses and shows its reason; a manual check also toasts it', async () => {
    const { flow, calls, results } = setup();
    results.push({ error_code: 5, error_reason: '' }, { error_code: 5, error_reason: '稍候' }, { error_code: 5, error_reason: '稍候' });
    await flow.loadQrCode();
    await vi.advanceTimersByTimeAsync(0);
    expect(flow.state.qrLoginStatusText).toBe(QR_TEXT.awaitingConfirm);
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS);
    expect(flow.state.qrLoginStatusText).toBe('稍候');
    expect(calls.toasts).toEqual([]);
    expect(flow.polling).toBe(true);
    await flow.refreshStatus();
    expect(calls.toasts).toEqual(['稍候']);
  });

  it('words an unknown status by who asked', async () => {
    const { flow } = setup();
    await flow.loadQrCode();
    await vi.advanceTimersByTimeAsync(0);
    await flow.refreshStatus();
    expect(flow.state.qrLoginStatusText).toBe(QR_TEXT.notYet);
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS);
    expect(flow.state.qrLoginStatusText).toBe(QR_TEXT.prompt);
  });

  it('polls only while visible, also when the code arrives while hidden', async () => {
    let finishActivation;
    const { flow, services } = setup({ activate: () => new Promise((resolve) => { finishActivation = resolve; }) });
    const loading = flow.loadQrCode();
    flow.hide();
    finishActivation(true);
    await loading;
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS * 3);
    expect(services.requestScanResult).not.toHaveBeenCalled();
    flow.show();
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS);
    expect(services.requestScanResult).toHaveBeenCalledTimes(1);
    flow.hide();
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS * 3);
    expect(services.requestScanResult).toHaveBeenCalledTimes(1);
  });

  it('ignores a poll tick while a check is in flight', async () => {
    let release;
    const requestScanResult = vi.fn(() => new Promise((resolve) => { release = () => resolve({ data: { status: 'waiting' } }); }));
    const { flow } = setup({ requestScanResult });
    await flow.loadQrCode();
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS * 3);
    expect(requestScanResult).toHaveBeenCalledTimes(1);
    expect(flow.state.qrChecking).toBe(true);
    release();
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS);
    expect(requestScanResult).toHaveBeenCalledTimes(2);
  });

  it('a code without a scan key shows the image but never polls; refreshing only explains', async () => {
    const { flow, services } = setup({ requestQrCode: () => envelope({ qr_code_url: 'http://x/q.png' }) });
    await flow.loadQrCode();
    expect(flow.state).toMatchObject({ qrCodeUrl: 'http://x/q.png', qrLoginStatusText: QR_TEXT.noKey });
    await flow.refreshStatus();
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS * 2);
    expect(services.requestScanResult).not.toHaveBeenCalled();
    expect(flow.state.qrLoginStatusText).toBe(QR_TEXT.noKeyToRefresh);
  });

  it.each([
    ['activation fails', { activate: async () => false }, QR_TEXT.initFailed, ['设备激活失败']],
    ['the backend refuses', { requestQrCode: () => envelope({ error_code: 1, error_reason: '太频繁' }) }, '太频繁', ['太频繁']],
    ['the backend refuses silently', { requestQrCode: () => envelope({ error_code: 1 }) }, QR_TEXT.qrFailed, [QR_TEXT.qrFailed]],
    ['no image comes', { requestQrCode: () => envelope({ error_code: 0, token: 'k' }) }, QR_TEXT.noImage, []],
    ['the request throws', { requestQrCode: () => Promise.reject(new Error('x')) }, QR_TEXT.qrFailedRetry, [QR_TEXT.qrFailed]],
  ])('when %s the status and toasts say so and loading ends', async (_, overrides, status, toasts) => {
    const { flow, calls, services } = setup(overrides);
    await flow.loadQrCode();
    expect(flow.state).toMatchObject({ qrLoginStatusText: status, qrLoading: false, qrCodeUrl: '', qrLoginToken: '' });
    expect(calls.toasts).toEqual(toasts);
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS);
    expect(services.requestScanResult).not.toHaveBeenCalled();
  });

  it('fetching a new code forgets the old key and stops its poll first', async () => {
    const keys = ['old', 'new'];
    const { flow, calls } = setup({ requestQrCode: () => envelope({ qr_code_url: 'q', token: keys.shift() }) });
    await flow.loadQrCode();
    await flow.loadQrCode();
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS);
    expect(calls.scanKeys).toEqual(['old', 'new', 'new']);
  });

  it('a late scan result for a replaced code is dropped; the new code polls on', async () => {
    const keys = ['old', 'new'];
    const pending = {};
    const requestScanResult = vi.fn((key) => (key === 'old'
      ? new Promise((resolve) => { pending.old = resolve; })
      : envelope({ error_code: 0, status: 'waiting' })));
    const { flow } = setup({ requestScanResult, requestQrCode: () => envelope({ qr_code_url: 'q', token: keys.shift() }) });
    await flow.loadQrCode();
    await flow.loadQrCode();
    pending.old({ data: { error_code: 0, status: 'expired' } });
    await vi.advanceTimersByTimeAsync(0);
    expect(flow.state).toMatchObject({ qrLoginToken: 'new', qrLoginStatusText: QR_TEXT.prompt, qrChecking: false });
    expect(flow.polling).toBe(true);
    await vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS);
    expect(requestScanResult.mock.calls.map(([key]) => key)).toEqual(['old', 'new', 'new']);
  });

  it('a second load while one is in flight is ignored', async () => {
    let finishActivation;
    const activate = vi.fn(() => new Promise((resolve) => { finishActivation = resolve; }));
    const { flow, services } = setup({ activate });
    const first = flow.loadQrCode();
    await flow.loadQrCode();
    finishActivation(true);
    await first;
    expect(activate).toHaveBeenCalledTimes(1);
    expect(services.requestQrCode).toHaveBeenCalledTimes(1);
  });

  it('a failing automatic check is silent, a manual one toasts', async () => {
    const { flow, calls } = setup({ requestScanResult: () => Promise.reject(new Error('boom')) });
    await flow.loadQrCode();
    await vi.advanceTimersByTimeAsync(0);
    expect(calls.toasts).toEqual([]);
    await flow.refreshStatus();
    expect(calls.toasts).toEqual([QR_TEXT.resultFailed]);
    expect(flow.state.qrChecking).toBe(false);
  });
});
