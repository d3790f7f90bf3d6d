import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { request } from '@/runtime/request.js';

// A fetch that replies as told, or never replies and only honours the abort signal.
function fakeFetch(reply) {
  const calls = [];
  const fn = vi.fn((url, init) => {
    calls.push({ url, init });
    if (!reply) {
      return new Promise((_, reject) => {
        init.signal.addEventListener('abort', () => reject(new DOMException('The operation was aborted.', 'AbortError')));
      });
    }
    return reply(url, init);
  });
  fn.calls = calls;
  return fn;
}

describe('request transport', () => {
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it('fails with "request:fail timeout" after 60 s without a reply', async () => {
    vi.useFakeTimers();
    vi.stubGlobal('fetch', fakeFetch(null));
    const fail = vi.fn();
    const pending = request({ url: 'http://127.0.0.1/x', fail });
    const outcome = pending.then(() => 'replied', (err) => err);
    await vi.advanceTimersByTimeAsync(59999);
    expect(fail).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    const err = await outcome;
    expect(err.errMsg).toBe('request:fail timeout');
    expect(fail).toHaveBeenCalledWith(err);
  });

  it('words an abort and a network failure the same way', async () => {
    vi.stubGlobal('fetch', fakeFetch(null));
    const task = request({ url: 'http://127.0.0.1/x' });
    task.abort();
    await expect(task).rejects.toMatchObject({ errMsg: 'request:fail abort' });

    vi.stubGlobal('fetch', fakeFetch(() => Promise.reject(new TypeError('Failed to fetch'))));
    await expect(request({ url: 'http://127.0.0.1/x' })).rejects.toMatchObject({ errMsg: 'request:fail Failed to fetch' });
  });

  describe('every HTTP status is a reply', () => {
    beforeEach(() => {
      vi.stubGlobal(
        'fetch',
        fakeFetch((url) => {
          const [status, body] = url.endsWith('json') ? [500, '{"error_code":-1}'] : [404, 'plain text'];
          return Promise.resolve(new Response(body, { status, headers: { 'X-Mark': 'm' } }));
        }),
      );
    });

    it.each([
      ['http://h/json', 500, { error_code: -1 }],
      ['http://h/text', 404, 'plain text'],
    ])('%s', async (url, statusCode, data) => {
      const complete = vi.fn();
      const res = await request({ url, complete });
      expect(res).toMatchObject({ statusCode, data, errMsg: 'request:ok' });
      expect(res.header['x-mark']).toBe('m');
      expect(complete).toHaveBeenCalledWith(res);
    });
  });

  it('encodes data: query for GET, JSON or form body for POST', async () => {
    const fetchMock = fakeFetch(() => Promise.resolve(new Response('{}')));
    vi.stubGlobal('fetch', fetchMock);
    await request({ url: 'http://h/a?x=1', data: { q: 'a b', list: [1, 2], obj: { k: 1 }, none: undefined } });
    await request({ url: 'http://h/b', method: 'POST', data: { a: 1 } });
    await request({
      url: 'http://h/c',
      method: 'POST',
      header: { 'Content-Type': 'application/x-www-form-urlencoded; charset=UTF-8' },
      data: { n: 5, t: true, list: ['x', 'y'], missing: undefined, s: '中' },
    });
    await request({ url: 'http://h/d', method: 'POST', data: 'raw=text' });
    const [get, json, form, raw] = fetchMock.calls;
    expect(get.url).toBe('http://h/a?x=1&q=a%20b&list=1%2C2&obj=%7B%22k%22%3A1%7D&none=');
    expect(get.init.body).toBeUndefined();
    expect(json.init.body).toBe('{"a":1}');
    expect(form.init.body).toBe('n=5&t=true&list=x%2Cy&missing=undefined&s=%E4%B8%AD');
    expect(raw.init.body).toBe('raw=text');
  });
});
