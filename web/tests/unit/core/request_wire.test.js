// @vitest-environment jsdom
// The request kinds through the runtime's real transport: what actually goes on the wire.
import { describe, it, expect, beforeEach, afterEach, vi } from 'vitest';

const request = (await import('../../../core/request.js')).default;
const config = (await import('../../../core/config.js')).default;
const { setDeviceSid } = await import('../../../core/device.js');

let sent;

beforeEach(() => {
  localStorage.clear();
  setDeviceSid('d5');
  vi.spyOn(console, 'log').mockImplementation(() => {});
  sent = [];
  vi.stubGlobal('fetch', vi.fn(async (url, init) => {
    sent.push({ url, method: init.method, headers: init.headers, body: init.body });
    return new Response('{"error_code":0}', { status: 200, headers: { 'content-type': 'application/json' } });
  }));
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const queryOf = (url) => new URL(url, 'http://page.test').searchParams;
const tricky = { code: 'theirs', q: 'a b&c', list: [1, 'b'], nested: { k: 1 }, gone: undefined };

describe('the four request kinds on the wire', () => {
  it('getRequest: wxcx base, short payload in the query, caller code replaced', async () => {
    await request.getRequest('home/index', tricky);
    const [{ url, method, headers, body }] = sent;
    expect(method).toBe('GET');
    expect(body).toBeUndefined();
    expect(url.startsWith(`${config.root.path}home/index?`)).toBe(true);
    expect(url).toContain('q=a%20b%26c&list=1%2Cb&nested=%7B%22k%22%3A1%7D&gone=&');
    expect(Object.fromEntries(queryOf(url))).toMatchObject({ code: 'tavro', pf: 'mac', an: '4.0', sid: 'd5', version_code: '1', version_name: '1.0.0' });
    expect(headers).toEqual({ 'Content-Type': 'application/json', 'Cache-Control': 'max-age = 3600', Pragma: 'max-age = 3600', Country: '4' });
  });

  it('postRequest: wxcx base, JSON body without the fields that have no value', async () => {
    await request.postRequest('users/x', tricky);
    const [{ url, method, body }] = sent;
    expect([url, method]).toEqual([`${config.root.path}users/x`, 'POST']);
    const json = JSON.parse(body);
    expect(json).toMatchObject({ code: 'tavro', q: 'a b&c', list: [1, 'b'], nested: { k: 1 }, sid: 'd5' });
    expect(json).not.toHaveProperty('gone');
  });

  it('postApiRequest: api base, form body of the common payload, caller code kept', async () => {
    await request.postApiRequest('questions/list', { ...tricky, flag: false, n: 0 });
    const [{ url, method, headers, body }] = sent;
    expect([url, method]).toEqual([`${config.root.api_path}questions/list`, 'POST']);
    expect(headers).toEqual({ 'Content-Type': 'application/x-www-form-urlencoded; charset=UTF-8', Country: '4' });
    expect(body).toMatch(new RegExp('^code=theirs&dno=[0-9a-f]{34}&man=[^&]*&mod=[^&]*&an=4\\.0&h=&fr=market_appstore_02&pf=mac'
      + '&pf_ver=[^&]*&verc=1&ver=1\\.0\\.0&ts=\\d+&net=unknown&is_tablet=0'
      + '&q=a%20b%26c&list=1%2Cb&nested=%7B%22k%22%3A1%7D&gone=undefined&flag=false&n=0&sid=d5$'));
  });

  it('getApiRequest: api base, common payload in the query', async () => {
    await request.getApiRequest('home/banner', { code: 'theirs' });
    const [{ url, method }] = sent;
    expect(method).toBe('GET');
    expect(url.startsWith(`${config.root.api_path}home/banner?code=theirs&dno=`)).toBe(true);
    expect(Object.fromEntries(queryOf(url))).toMatchObject({ net: 'unknown', is_tablet: '0', sid: 'd5' });
  });

  it('a caller\'s Country header is replaced and no kind sends a User-Agent', async () => {
    await Promise.all(['getRequest', 'postRequest', 'postApiRequest', 'getApiRequest'].map((k) => request[k]('x')));
    for (const { headers } of sent) {
      expect(headers.Country).toBe('4');
      expect(Object.keys(headers).map((h) => h.toLowerCase())).not.toContain('user-agent');
    }
  });
});

describe('a backend that never replies', () => {
  it('resolves after 60 seconds with error_code -500: the user reads our network message, errMsg keeps "request:fail timeout"', async () => {
    vi.useFakeTimers();
    fetch.mockImplementation((url, init) => new Promise((_, reject) => {
      init.signal.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')));
    }));
    const pending = request.postApiRequest('questions/list');
    let settled = false;
    pending.then(() => { settled = true; });
    await vi.advanceTimersByTimeAsync(59999);
    expect(settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    await expect(pending).resolves.toMatchObject({
      data: { error_code: -500, error_reason: '网络请求失败，请稍后重试' },
      errMsg: 'request:fail timeout',
    });
  });
});
