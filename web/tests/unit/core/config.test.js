import { describe, it, expect } from 'vitest';
import { createConfig, rewriteApiBases } from '../../../core/config.js';

const BACKEND = 'https://api.tavrin.app/';

// Host names are given as location.hostname holds them (a URL parser would expand "192.168.1").
function windowAt(href, globals = {}) {
  const [, protocol, hostname] = /^([a-z]+:)\/\/([^/:]+)/.exec(href);
  return { location: { protocol, hostname }, ...globals };
}

describe('start-up rewrite of the API bases', () => {
  it.each([
    ['the app scheme', windowAt('tvr://localhost/index.html')],
    ['the reserved app host over http', windowAt('http://tvr.localhost/index.html')],
    ['the public bridge', windowAt('https://example.org/', { __TVR__: { core: {} } })],
    ['the internal bridge', windowAt('https://example.org/', { __TVR_INTERNALS__: {} })],
    ['the shell on host localhost (shell test wins over the dev rule)', windowAt('http://localhost:1420/', { __TVR_INTERNALS__: {} })],
  ])('inside the shell via %s: proxy bases, domain untouched', (_, win) => {
    const config = rewriteApiBases(createConfig(BACKEND), win);
    expect(config.root).toEqual({
      domain: BACKEND,
      path: 'http://127.0.0.1:27777/wxcx/',
      api_path: 'http://127.0.0.1:27777/api/',
      des_key: '',
    });
  });

  it.each([
    'http://localhost:5173/',
    'http://127.0.0.1:5173/',
    'http://192.168.1.20:8080/',
  ])('development host %s: relative bases', (href) => {
    const config = rewriteApiBases(createConfig(BACKEND), windowAt(href));
    expect([config.root.path, config.root.api_path]).toEqual(['/wxcx/', '/qnapi/']);
  });

  it.each([
    'http://192.168.1/',
    'http://10.0.0.5/',
    'http://192.169.1.20/',
    'https://tavrin.example.com/',
  ])('any other host %s: absolute backend bases', (href) => {
    const config = rewriteApiBases(createConfig(BACKEND), windowAt(href));
    expect([config.root.path, config.root.api_path]).toEqual([`${BACKEND}wxcx/`, `${BACKEND}api/`]);
  });

  it('leaves the record alone without a window', () => {
    expect(rewriteApiBases(createConfig(BACKEND), undefined).root.path).toBe(`${BACKEND}wxcx/`);
  });
});

describe('client configuration', () => {
  it('holds the codes every request carries and the Country header', () => {
    const config = createConfig();
    expect(config).toMatchObject({ debug: 0, code: 'tavro', pf: 'mac', an: '4.0', name: 'Tavrin', app: 1, type: 3 });
    expect(config.requestHeaders).toEqual({ Country: '4' });
    expect(config.root.domain).toBe(BACKEND);
  });
});
