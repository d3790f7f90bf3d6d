import { describe, expect, it } from 'vitest';
import { isSuccess, errorJumpLink } from '../../../core/envelope.js';

describe('reply envelope', () => {
  it.each([
    [{ error_code: 0 }, true],
    [{ error_code: '0' }, true],
    [{}, true],
    [{ error_code: null }, true],
    [{ error_code: 1 }, false],
    [{ error_code: '-100' }, false],
    [{ error_code: -500, error_reason: 'request:fail timeout' }, false],
    ['undecipherable text', false],
    [null, false],
  ])('%j succeeded: %s', (reply, expected) => expect(isSuccess(reply)).toBe(expected));

  it.each([
    [{ error_code: -100, error_url: ' app://users/login ' }, 'app://users/login'],
    [{ error_code: '-99', error_url: '/pages/category/index' }, '/pages/category/index'],
    [{ error_code: -99, error_url: '   ' }, ''],
    [{ error_code: -200, error_url: 'app://users/login' }, ''],
    [{ error_code: 0, error_url: 'app://home' }, ''],
    [{ error_code: -100, error_url: 5 }, ''],
    ['text', ''],
  ])('the request layer follows %j to %j', (reply, expected) => expect(errorJumpLink(reply)).toBe(expected));
});
