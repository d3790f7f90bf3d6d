import { beforeEach, describe, expect, it } from 'vitest';
import { clearStorageSync, getStorageSync, removeStorageSync, setStorageSync } from '@/runtime/storage.js';

describe('typed storage', () => {
  beforeEach(() => localStorage.clear());

  it.each([
    ['text', 'hello'],
    ['text that looks like a number', '123'],
    ['text that looks like JSON', '{"a":1}'],
    ['empty text', ''],
    ['number', 42.5],
    ['zero', 0],
    ['boolean', false],
    ['object', { sid: 'x', nested: { list: [1, 'a'] } }],
    ['array', [1, { b: true }]],
    ['null', null],
  ])('%s keeps its type', (_, value) => {
    setStorageSync('k', value);
    expect(getStorageSync('k')).toStrictEqual(value);
  });

  it('reads a missing key as "" and hands back text written by others unchanged', () => {
    expect(getStorageSync('missing')).toBe('');
    localStorage.setItem('raw', 'not json');
    expect(getStorageSync('raw')).toBe('not json');
  });

  it('removes and clears', () => {
    setStorageSync('a', 1);
    setStorageSync('b', 2);
    removeStorageSync('a');
    expect(getStorageSync('a')).toBe('');
    expect(getStorageSync('b')).toBe(2);
    clearStorageSync();
    expect(getStorageSync('b')).toBe('');
  });
});
