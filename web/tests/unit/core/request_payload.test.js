// @vitest-environment jsdom
import { describe, it, expect, beforeEach, afterEach, vi } from 'vitest';

vi.mock('@/runtime', () => import('./fake_runtime.js'));

const runtime = await import('@/runtime');
const { STORAGE_KEYS, setStorage } = await import('../../../core/storage.js');
const { buildShortPayload, buildApiCommonPayload, buildRequestHeaders } = await import('../../../core/payload.js');

beforeEach(() => {
  localStorage.clear();
});

afterEach(() => vi.useRealTimers());

describe('short payload (wxcx family)', () => {
  it('fills version, session and attribution, and always sends our code, pf and an', () => {
    setStorage(STORAGE_KEYS.deviceSid, 'd77');
    setStorage(STORAGE_KEYS.fr, 'chan');
    setStorage(STORAGE_KEYS.shareHistoryId, 'sh1');
    expect(buildShortPayload({ id: 3, code: 'theirs', pf: 'ios', an: '9' })).toEqual({
      id: 3, code: 'tavro', pf: 'mac', an: '4.0',
      version_code: 1, version_name: '1.0.0', sid: 'd77', share_history_id: 'sh1', fr: 'chan',
    });
  });

  it('keeps the caller\'s non-empty version, sid and attribution', () => {
    setStorage(STORAGE_KEYS.deviceSid, 'd77');
    setStorage(STORAGE_KEYS.fr, 'chan');
    expect(buildShortPayload({ version_code: 7, version_name: '2.0', sid: 'mine', fr: 'x', share_history_id: 'y' }))
      .toMatchObject({ version_code: 7, version_name: '2.0', sid: 'mine', fr: 'x', share_history_id: 'y' });
  });

  it.each([[0], [''], [undefined]])('a version_code of %j is replaced by the running one', (code) => {
    expect(buildShortPayload({ version_code: code }).version_code).toBe(1);
  });

  it('leaves sid, fr and share_history_id out when nothing is stored', () => {
    const payload = buildShortPayload({ sid: '' });
    expect(payload).not.toHaveProperty('sid');
    expect(payload).not.toHaveProperty('fr');
    expect(payload).not.toHaveProperty('share_history_id');
  });
});

describe('common payload (api family)', () => {
  it('carries device, client and platform fields with the time in whole seconds', () => {
    vi.useFakeTimers({ now: new Date('2026-03-01T10:00:00.900Z') });
    const payload = buildApiCommonPayload();
    expect(payload).toEqual({
      code: 'tavro', dno: expect.stringMatching(/^[0-9a-f]{34}$/), man: 'Apple', mod: 'Mac', an: '4.0', h: '',
      fr: 'market_appstore_02', pf: 'mac', pf_ver: 'macOS 14.5', verc: 1, ver: '1.0.0',
      ts: Math.floor(Date.parse('2026-03-01T10:00:00Z') / 1000), net: 'unknown', is_tablet: 0,
    });
  });

  it('lets the caller\'s fields win, including code, and prefers the caller\'s sid', () => {
    setStorage(STORAGE_KEYS.deviceSid, 'stored');
    expect(buildApiCommonPayload({ code: 'mine', net: 'wifi', sid: 's1' })).toMatchObject({ code: 'mine', net: 'wifi', sid: 's1' });
    expect(buildApiCommonPayload({ sid: '' }).sid).toBe('stored');
  });

  it('uses the stored channel and adds the stored share id only when the caller gave none', () => {
    setStorage(STORAGE_KEYS.fr, 'chan');
    setStorage(STORAGE_KEYS.shareHistoryId, 'sh1');
    expect(buildApiCommonPayload()).toMatchObject({ fr: 'chan', share_history_id: 'sh1' });
    expect(buildApiCommonPayload({ share_history_id: 'given' }).share_history_id).toBe('given');
  });

  it('reports empty brand and model when the runtime knows none', () => {
    runtime.getSystemInfoSync.mockReturnValueOnce({});
    expect(buildApiCommonPayload()).toMatchObject({ man: '', mod: '', pf_ver: '' });
  });
});

describe('request headers', () => {
  it.each([
    [{ 'Content-Type': 'a' }, { 'Content-Type': 'a', Country: '4' }],
    [{ Country: '86' }, { Country: '4' }],
    [{ country: '86' }, { Country: '4' }],
    [{ 'User-Agent': 'x', 'user-agent': 'y', Accept: '*/*' }, { Accept: '*/*', Country: '4' }],
  ])('%j becomes %j', (given, expected) => {
    expect(buildRequestHeaders(given)).toEqual(expected);
  });
});
