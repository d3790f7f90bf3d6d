// @vitest-environment jsdom
import { describe, it, expect, beforeEach, afterEach, vi } from 'vitest';

vi.mock('@/runtime', () => import('./fake_runtime.js'));

const runtime = await import('@/runtime');
const { STORAGE_KEYS, setStorage } = await import('../../../core/storage.js');
const { buildShortPayload, buildApiCommonPayload, buildRequestHeaders } = await import('../../../core/payload.js');
const { encodeQuery, encodeForm, encodeJson } = await import('../../../core/wire.js');
const request = (await import('../../../core/request.js')).default;
const config = (await import('../../../core/config.js')).default;

beforeEach(() => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
  localStorage.clear();
  runtime.request.mockClear();
});

afterEach(() => vi.useRealTimers());

describe('short payload (wxcx family)', () => {
  it('fills version, session and attribution, and always sends our code, pf and an', () => {
    setStorage(STORAGE_KEYS.deviceSid, 'd77');
    setStorage(STORAGE_KEYS.fr, 'chan');
    setStorage(STORAGE_KEYS.shareHistoryId, 'sh1');
    expect(buildShortPayload({ id: 3, code: 'theirs', pf: 'ios', an: '9' })).toEqual({
      id: 3, code: 'tavro', pf: 'mac', an: '4.0',
      version_code: 1, version_name: '1.0.0', sid: 'd77', share_history_id: 'sh1', fr: 'chan',
    });
  });

  it('keeps the caller\'s non-empty version, sid and attribution', () => {
    setStorage(STORAGE_KEYS.deviceSid, 'd77');
    setStorage(STORAGE_KEYS.fr, 'chan');
    expect(buildShortPayload({ version_code: 7, version_name: '2.0', sid: 'mine', fr: 'x', share_history_id: 'y' }))
      .toMatchObject({ version_code: 7, version_name: '2.0', sid: 'mine', fr: 'x', share_history_id: 'y' });
  });

  it.each([[0], [''], [undefined]])('a version_code of %j is replaced by the running one', (code) => {
    expect(buildShortPayload({ version_code: code }).version_code).toBe(1);
  });

  it('leaves sid, fr and share_history_id out when nothing is stored', () => {
    const payload = buildShortPayload({ sid: '' });
    expect(payload).not.toHaveProperty('sid');
    expect(payload).not.toHaveProperty('fr');
    expect(payload).not.toHaveProperty('share_history_id');
  });
});

describe('common payload (api family)', () => {
  it('carries device, client and platform fields with the time in whole seconds', () => {
    vi.useFakeTimers({ now: new Date('2026-03-01T10:00:00.900Z') });
    const payload = buildApiCommonPayload();
    expect(payload).toEqual({
      code: 'tavro', dno: expect.stringMatching(/^[0-9a-f]{34}$/), man: 'Apple', mod: 'Mac', an: '4.0', h: '',
      fr: 'market_appstore_02', pf: 'mac', pf_ver: 'macOS 14.5', verc: 1, ver: '1.0.0',
      ts: Math.floor(Date.parse('2026-03-01T10:00:00Z') / 1000), net: 'unknown', is_tablet: 0,
    });
  });

  it('lets the caller\'s fields win, including code, and prefers the caller\'s sid', () => {
    setStorage(STORAGE_KEYS.deviceSid, 'stored');
    expect(buildApiCommonPayload({ code: 'mine', net: 'wifi', sid: 's1' })).toMatchObject({ code: 'mine', net: 'wifi', sid: 's1' });
    expect(buildApiCommonPayload({ sid: '' }).sid).toBe('stored');
  });

  it('uses the stored channel and adds the stored share id only when the caller gave none', () => {
    setStorage(STORAGE_KEYS.fr, 'chan');
    setStorage(STORAGE_KEYS.shareHistoryId, 'sh1');
    expect(buildApiCommonPayload()).toMatchObject({ fr: 'chan', share_history_id: 'sh1' });
    expect(buildApiCommonPayload({ share_history_id: 'given' }).share_history_id).toBe('given');
  });

  it('reports empty brand and model when the runtime knows none', () => {
    runtime.getSystemInfoSync.mockReturnValueOnce({});
    expect(buildApiCommonPayload()).toMatchObject({ man: '', mod: '', pf_ver: '' });
  });
});

describe('request headers', () => {
  it.each([
    [{ 'Content-Type': 'a' }, { 'Content-Type': 'a', Country: '4' }],
    [{ Country: '86' }, { Country: '4' }],
    [{ country: '86' }, { Country: '4' }],
    [{ 'User-Agent': 'x', 'user-agent': 'y', Accept: '*/*' }, { Accept: '*/*', Country: '4' }],
  ])('%j becomes %j', (given, expected) => {
    expect(buildRequestHeaders(given)).toEqual(expected);
  });
});

describe('wire encodings', () => {
  const payload = { a: 'x y&z', n: 5, t: true, list: [1, 'b'], nested: { k: 1 }, gone: undefined, nil: null };

  it('query string: encoded pairs, no value as empty, objects as JSON, lists joined', () => {
    expect(encodeQuery(payload)).toBe(
      'a=x%20y%26z&n=5&t=true&list=1%2Cb&nested=%7B%22k%22%3A1%7D&gone=&nil=',
    );
  });

  it('form body: absent values as "undefined", numbers and booleans as text', () => {
    expect(encodeForm({ a: 'é', n: 0, f: false, list: ['x', 'y'], gone: undefined }))
      .toBe('a=%C3%A9&n=0&f=false&list=x%2Cy&gone=undefined');
  });

  it('JSON body omits fields without a value', () => {
    expect(JSON.parse(encodeJson(payload))).toEqual({ a: 'x y&z', n: 5, t: true, list: [1, 'b'], nested: { k: 1 }, nil: null });
  });
});

describe('the four request kinds on the wire', () => {
  const wxcxHeaders = { 'Content-Type': 'application/json', 'Cache-Control': 'max-age = 3600', Pragma: 'max-age = 3600', Country: '4' };
  const apiHeaders = { 'Content-Type': 'application/x-www-form-urlencoded; charset=UTF-8', Country: '4' };

  function sent() {
    expect(runtime.request).toHaveBeenCalledTimes(1);
    return runtime.request.mock.calls[0][0];
  }

  it('getRequest: wxcx base, short payload in the query, caller code replaced', async () => {
    await request.getRequest('home/index', { code: 'theirs', q: 'a b' });
    const opts = sent();
    expect(opts).toMatchObject({ method: 'GET', header: wxcxHeaders, timeout: 60000 });
    expect(opts.data).toBeUndefined();
    const url = new URL(opts.url, 'http://page.test');
    expect(opts.url.startsWith(`${config.root.path}home/index?`)).toBe(true);
    expect(url.searchParams.get('code')).toBe('tavro');
    expect(url.searchParams.get('q')).toBe('a b');
  });

  it('postRequest: wxcx base, JSON body of the short payload', async () => {
    await request.postRequest('users/x', { code: 'theirs', id: 1 });
    const opts = sent();
    expect(opts).toMatchObject({ url: `${config.root.path}users/x`, method: 'POST', header: wxcxHeaders });
    expect(JSON.parse(opts.data)).toMatchObject({ code: 'tavro', id: 1, version_code: 1 });
  });

  it('postApiRequest: api base, form body of the common payload, caller code kept', async () => {
    await request.postApiRequest('questions/list', { code: 'theirs', ids: [1, 2] });
    const opts = sent();
    expect(opts).toMatchObject({ url: `${config.root.api_path}questions/list`, method: 'POST', header: apiHeaders });
    const form = new URLSearchParams(opts.data);
    expect(form.get('code')).toBe('theirs');
    expect(form.get('ids')).toBe('1,2');
    expect(form.get('dno')).toMatch(/^[0-9a-f]{34}$/);
  });

  it('getApiRequest: api base, common payload in the query', async () => {
    await request.getApiRequest('home/banner', { code: 'theirs' });
    const opts = sent();
    expect(opts).toMatchObject({ method: 'GET', header: apiHeaders });
    const url = new URL(opts.url, 'http://page.test');
    expect(url.searchParams.get('code')).toBe('theirs');
    expect(url.searchParams.get('net')).toBe('unknown');
  });

  it('no kind sends a User-Agent', async () => {
    await Promise.all(['getRequest', 'postRequest', 'postApiRequest', 'getApiRequest'].map((kind) => request[kind]('x')));
    for (const [opts] of runtime.request.mock.calls) {
      expect(Object.keys(opts.header).map((h) => h.toLowerCase())).not.toContain('user-agent');
    }
  });
});
