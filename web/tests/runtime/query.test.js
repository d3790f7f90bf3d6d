import { describe, expect, it } from 'vitest';
import { parseQuery, splitUrl } from '@/runtime/query.js';

describe('query values reach pages as they stood in the address', () => {
  it.each([
    ['a=1&b=2', { a: '1', b: '2' }],
    ['url=%2Fpages%2Fhome%2Findex', { url: '%2Fpages%2Fhome%2Findex' }],
    ['q=a+b&x=c%2Bd', { q: 'a b', x: 'c%2Bd' }],
    ['flag&empty=', { flag: '', empty: '' }],
    ['t=a=b=c', { t: 'a=b=c' }],
    ['a=1&&a=2&', { a: '2' }],
    ['', {}],
  ])('%s', (query, expected) => {
    expect(parseQuery(query)).toEqual(expected);
  });

  it('splits an address into route and query, adding the leading slash', () => {
    expect(splitUrl('pages/notes/index?a=1?b')).toEqual({ path: '/pages/notes/index', query: 'a=1?b' });
    expect(splitUrl('/')).toEqual({ path: '/', query: '' });
  });
});
