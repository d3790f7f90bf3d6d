import { beforeEach, describe, expect, it } from 'vitest';
import { clearStorageSync, getStorageSync, removeStorageSync, setStorageSync } from '@/runtime/storage.js';

describe('plain-text storage', () => {
  beforeEach(() => localStorage.clear());

  it.each([
    ['text', 'hello'],
    ['text that looks like a number', '123'],
    ['text that looks like a boolean', 'true'],
    ['quoted text', '"x"'],
    ['text holding JSON', '{"type":"number","data":1}'],
    ['empty text', ''],
  ])('%s is stored and read back unchanged', (_, value) => {
    setStorageSync('k', value);
    expect(localStorage.getItem('k')).toBe(value);
    expect(getStorageSync('k')).toBe(value);
  });

  it.each([
    ['number', 42.5, '42.5'],
    ['boolean', false, 'false'],
    ['object', { sid: 'x', list: [1, 'a'] }, '{"sid":"x","list":[1,"a"]}'],
    ['null', null, 'null'],
  ])('a %s is kept as its JSON text and read back as that text', (_, value, text) => {
    setStorageSync('k', value);
    expect(getStorageSync('k')).toBe(text);
  });

  it('reads a missing key as "" and writing undefined removes the key', () => {
    expect(getStorageSync('missing')).toBe('');
    setStorageSync('k', 'v');
    setStorageSync('k', undefined);
    expect(localStorage.getItem('k')).toBeNull();
  });

  it('removes and clears', () => {
    setStorageSync('a', 'one');
    setStorageSync('b', 'two');
    removeStorageSync('a');
    expect(getStorageSync('a')).toBe('');
    expect(getStorageSync('b')).toBe('two');
    clearStorageSync();
    expect(getStorageSync('b')).toBe('');
  });
});
