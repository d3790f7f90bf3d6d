import { describe, expect, it } from 'vitest';
import { decodeParam } from '../../../core/url';
import { webviewRoute, withShareHistoryId, isWebAddress } from '../../../pages/webview/address';

describe('web-page screen addresses', () => {
  it.each([
    ['https://a.b/p', 'h1', 'https://a.b/p?share_history_id=h1'],
    ['https://a.b/p?x=1', 'h1', 'https://a.b/p?x=1&share_history_id=h1'],
    ['https://a.b/p?share_history_id=old', 'h1', 'https://a.b/p?share_history_id=old'],
    ['https://a.b/p?x=1', '', 'https://a.b/p?x=1'],
  ])('%s with stored id %j becomes %s', (address, id, expected) => {
    expect(withShareHistoryId(address, id)).toBe(expected);
  });

  it('round-trips an address with its own query through the route parameter', () => {
    const address = 'https://a.b/touch/x?sid=1s&ts=2';
    const route = webviewRoute(address);
    expect(route).toBe('/pages/webview/index?url=https%3A%2F%2Fa.b%2Ftouch%2Fx%3Fsid%3D1s%26ts%3D2');
    expect(decodeParam(route.split('url=')[1])).toBe(address);
  });

  it.each([['%E4%BD%A0', '你'], ['100%', '100%'], [undefined, '']])('decodes %j as %j', (raw, expected) => {
    expect(decodeParam(raw)).toBe(expected);
  });

  it.each([
    ['https://a.b/x', true],
    ['HTTP://a.b', true],
    ['javascript:alert(1)', false],
    ['data:text/html,<b>x</b>', false],
    ['/pages/home/index', false],
    ['', false],
  ])('%s is a web address: %s', (address, ok) => expect(isWebAddress(address)).toBe(ok));
});
