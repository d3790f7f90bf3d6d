import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { useBackend, api, wxcx, control, signIn } from './helpers.js';
import { decipher } from '../server.js';

const get = { method: 'GET' };

describe('replies enciphered by default', () => {
  const ctx = useBackend();

  test('users/detail and home_uni/index come as DES text that deciphers to the envelope', async () => {
    const user = await signIn(ctx.backend);
    for (const path of ['users/detail', 'home_uni/index']) {
      const reply = await api(ctx.backend, path, user, { ...get, key: null });
      assert.equal(reply.type, 'text/plain; charset=utf-8', path);
      assert.match(reply.text, /^[A-Za-z0-9+/]+=*$/, path);
      assert.equal(JSON.parse(decipher(reply.text, 'Tvr4Dsk8')).error_code, 0, path);
    }
  });

  test('other replies are plain JSON, and a switch turns encipherment on or off per endpoint', async () => {
    const user = await signIn(ctx.backend);
    const plain = await api(ctx.backend, 'banners/index', { ...user, type: 1 }, get);
    assert.equal(plain.type, 'application/json; charset=utf-8');
    assert.equal(plain.json.banners.length, 3);
    await control(ctx.backend, 'switches', { body: { path: 'banners/index', encrypt: true } });
    await control(ctx.backend, 'switches', { body: { path: 'users/detail', encrypt: false } });
    assert.equal((await api(ctx.backend, 'banners/index', user, get)).type, 'text/plain; charset=utf-8');
    const detail = await api(ctx.backend, 'users/detail', user, get);
    assert.equal(detail.type, 'application/json; charset=utf-8');
    assert.equal(detail.json.user_info.uid, 10001);
  });

  test('unknown endpoints reply 404 and a wrong method 405, both as envelopes', async () => {
    const user = await signIn(ctx.backend);
    const missing = await api(ctx.backend, 'no/such_endpoint', user);
    assert.deepEqual([missing.status, missing.json.error_code], [404, 404]);
    const wrongFamily = await wxcx(ctx.backend, 'users/detail', { sid: user.sid }, get);
    assert.equal(wrongFamily.status, 404);
    const wrongMethod = await api(ctx.backend, 'users/detail', user);
    assert.deepEqual([wrongMethod.status, wrongMethod.json.error_code], [405, 405]);
  });

  test('a doubled leading slash, as from a proxy base ending in "/", still reaches the endpoint', async () => {
    const response = await fetch(`${ctx.backend.url}//api/devices/active`, { method: 'POST', body: 'dno=x' });
    assert.equal((await response.json()).error_code, -1);
  });
});

describe('the set of enciphered endpoints and the key are options', () => {
  const ctx = useBackend({ encrypted: ['banners/index'], responseKey: 'Other8Ky' });

  test('only the named endpoints are enciphered, under the given key', async () => {
    const user = await signIn(ctx.backend);
    const detail = await api(ctx.backend, 'users/detail', user, get);
    assert.equal(detail.json.error_code, 0);
    const banners = await api(ctx.backend, 'banners/index', user, { ...get, key: null });
    assert.equal(banners.type, 'text/plain; charset=utf-8');
    assert.ok(Array.isArray(JSON.parse(decipher(banners.text, 'Other8Ky')).banners));
    assert.throws(() => JSON.parse(decipher(banners.text, 'Tvr4Dsk8')), 'the default key does not fit');
  });
});
