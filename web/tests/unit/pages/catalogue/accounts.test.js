import { describe, expect, it } from 'vitest';
import { accountRequestFrom, accountRows, choiceOutcome } from '@/pages/multiple_account/accounts';

describe('account choice', () => {
  it('keeps error_url on the client, decoded once, and drops empty parameters', () => {
    expect(accountRequestFrom({ token: 'a%2Bb', empty: '', error_url: ' app%3A%2F%2Fhome%2Fexam_menu ', n: 0 }))
      .toEqual({ params: { token: 'a%2Bb', n: 0 }, followUp: 'app://home/exam_menu' });
    expect(accountRequestFrom({ error_url: '%E0%A4%A' }).followUp).toBe('%E0%A4%A');
    expect(accountRequestFrom(undefined)).toEqual({ params: {}, followUp: '' });
  });

  it.each([
    ['top-level users', { users: [{ uid: 1, avatar_small_url: ' a.png ' }] }, [{ uid: '1', avatar_small_url: 'a.png' }]],
    ['users inside data when the top list is empty', { users: [], data: { users: [{ uid: '2' }] } }, [{ uid: '2', avatar_small_url: '' }]],
    ['rows without a uid dropped', { users: [{ uid: ' ' }, { avatar_small_url: 'x' }, null, { uid: 'u3' }] }, [{ uid: 'u3', avatar_small_url: '' }]],
    ['nothing from a reply without lists', { error_code: 0 }, []],
  ])('lists %s', (_label, reply, expected) => {
    expect(accountRows(reply)).toEqual(expected);
  });

  it.each([
    ['the reply\'s own address and sid', { sid: ' s1 ', error_url: 'app://users/person', data: { sid: 's2', error_url: 'x' } }, 'q', { sid: 's1', link: 'app://users/person' }],
    ['the address and sid inside data', { error_url: ' ', data: { sid: 's2', error_url: 'app://home/exam_menu' } }, 'app://q', { sid: 's2', link: 'app://home/exam_menu' }],
    ['the query\'s follow-up address', { error_code: 0 }, 'app://q', { sid: '', link: 'app://q' }],
    ['the home tab last', { error_code: 0 }, '', { sid: '', link: 'app://home' }],
  ])('follows %s', (_label, reply, followUp, expected) => {
    expect(choiceOutcome(reply, followUp)).toEqual(expected);
  });
});
