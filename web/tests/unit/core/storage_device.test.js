// @vitest-environment jsdom
import { describe, it, expect, beforeEach, vi } from 'vitest';

vi.mock('@/runtime', () => import('./fake_runtime.js'));

const storage = await import('../../../core/storage.js');
const device = await import('../../../core/device.js');

const { STORAGE_KEYS, getStorage, setStorage, getPracticeSetting } = storage;

beforeEach(() => localStorage.clear());

describe('typed storage', () => {
  it.each([
    ['a number', 42],
    ['zero', 0],
    ['a boolean', false],
    ['an object', { id: 7, name: '护士资格' }],
    ['a list', [1, 'b']],
    ['text with exact characters', '  mixed 文本 ,;"{}" '],
    ['text that looks like a number', '123'],
    ['text holding a JSON object', '{"a":1}'],
  ])('%s reads back with its type', (_, value) => {
    setStorage('k', value);
    expect(getStorage('k')).toEqual(value);
    expect(typeof getStorage('k')).toBe(typeof value);
  });

  it('keeps text on disk unchanged and any other value as its {type, data} entry', () => {
    setStorage('sid', 'd4242');
    setStorage('n', 7);
    expect(localStorage.getItem('sid')).toBe('d4242');
    expect(JSON.parse(localStorage.getItem('n'))).toEqual({ type: 'number', data: 7 });
  });

  // What another writer (or an older build) left in local storage: only an exact typed entry
  // comes back typed, everything else as its text.
  it.each([
    ['123', '123'],
    ['true', 'true'],
    ['null', 'null'],
    ['"x"', '"x"'],
    ['[1,2]', '[1,2]'],
    ['{"a":1}', '{"a":1}'],
    ['d9f', 'd9f'],
    ['12s9f', '12s9f'],
    ['{"type":"number","data":1}', 1],
    ['{"type":"number","data":"1"}', '{"type":"number","data":"1"}'],
    ['{"type":"boolean","data":true}', true],
    ['{"type":"object","data":{"id":3}}', { id: 3 }],
    ['{"type":"number","data":1,"x":0}', '{"type":"number","data":1,"x":0}'],
    ['{"type":"string","data":"x"}', '{"type":"string","data":"x"}'],
  ])('the raw entry %s reads back as %j', (raw, expected) => {
    localStorage.setItem('seeded', raw);
    expect(getStorage('seeded')).toEqual(expected);
  });

  it('reads an absent key as the empty text', () => {
    expect(getStorage('missing')).toBe('');
  });

  it('keys carry the build variant number, with and without "_" as the table has them', () => {
    expect([STORAGE_KEYS.deviceSid, STORAGE_KEYS.deviceNo, STORAGE_KEYS.fr, STORAGE_KEYS.shareHistoryId])
      .toEqual(['device_sid_0', 'device_no_0', 'fr0', 'share_history_id0']);
  });

  it.each([
    [STORAGE_KEYS.autoNext, undefined, true],
    [STORAGE_KEYS.autoNext, 'false', true],
    [STORAGE_KEYS.autoNext, false, false],
    [STORAGE_KEYS.nodeExplain, 0, true],
    [STORAGE_KEYS.lightModel, undefined, false],
    [STORAGE_KEYS.lightModel, 'true', false],
    [STORAGE_KEYS.lightModel, true, true],
    [STORAGE_KEYS.fontModel, undefined, 1],
    [STORAGE_KEYS.fontModel, 3, 3],
    [STORAGE_KEYS.fontModel, 9, 1],
  ])('practice setting %s stored as %j reads %j', (key, stored, expected) => {
    setStorage(key, stored);
    expect(getPracticeSetting(key)).toBe(expected);
  });
});

describe('session id and its classes', () => {
  it.each([
    ['12s9f', 'signed_in'],
    ['s9f', 'signed_in'],
    ['9s', 'signed_in'],
    ['12d9f', 'guest'],
    ['S9f', 'guest'],
    ['123', 'guest'],
    ['', 'none'],
    [undefined, 'none'],
  ])('%j is %s', (sid, expected) => {
    expect(device.sessionClassOf(sid)).toBe(expected);
  });

  it('isLogin follows the stored session id', () => {
    expect(device.isLogin()).toBe(false);
    device.setDeviceSid('d42');
    expect(device.isLogin()).toBe(false);
    device.setDeviceSid('7s42');
    expect(device.isLogin()).toBe(true);
  });

  it('an empty sid leaves the stored one; clear removes it; a non-text stored value reads as ""', () => {
    device.setDeviceSid('d1');
    device.setDeviceSid('');
    device.setDeviceSid(null);
    expect(device.getDeviceSid()).toBe('d1');
    device.clearDeviceSid();
    expect(device.getDeviceSid()).toBe('');
    setStorage(STORAGE_KEYS.deviceSid, 12);
    expect(device.getDeviceSid()).toBe('');
  });
});

describe('device number and dno', () => {
  it('all-digit session id and device number stored as plain text are kept as they are', () => {
    const digitsOnly = '12345678901234567890123456789012';
    localStorage.setItem(STORAGE_KEYS.deviceSid, '123');
    localStorage.setItem(STORAGE_KEYS.deviceNo, digitsOnly);
    expect(device.getDeviceSid()).toBe('123');
    expect(device.getDeviceNo()).toBe(device.deviceNoToDno(digitsOnly));
    expect(localStorage.getItem(STORAGE_KEYS.deviceNo)).toBe(digitsOnly);
  });

  it.each([
    ['abcdef0123456789abcdef0123456789', '1abfa913e32e021d2183b3b5bb0b8aa126'],
    ['0000000000000000000000000000002f', 'ccfbf8bb4fee81407886737d214594b904'],
  ])('%s gives the MD5 with the mod-251 check %s', (deviceNo, dno) => {
    expect(device.deviceNoToDno(deviceNo)).toBe(dno);
  });

  it('creates the device number once, from the 16 allowed characters, and keeps it across a reload', async () => {
    const first = device.getDeviceNo();
    expect(first).toMatch(/^[0-9a-f]{34}$/);
    expect(getStorage(STORAGE_KEYS.deviceNo)).toMatch(/^[abcdef0-9]{32}$/);
    expect(device.getDeviceNo()).toBe(first);
    vi.resetModules();
    const reloaded = await import('../../../core/device.js');
    expect(reloaded.getDeviceNo()).toBe(first);
  });
});

describe('consent, platform login code and agreement addresses', () => {
  it.each([[1, true], ['1', true], [true, true], [0, false], ['', false], ['yes', false]])(
    'stored consent %j reads %j', (stored, expected) => {
      setStorage(STORAGE_KEYS.protocolAccepted, stored);
      expect(device.getProtocolAccepted()).toBe(expected);
    },
  );

  it('accepting stores the number 1 and withdrawing removes it', () => {
    device.setProtocolAccepted(true);
    expect(getStorage(STORAGE_KEYS.protocolAccepted)).toBe(1);
    device.setProtocolAccepted(false);
    expect(localStorage.getItem(STORAGE_KEYS.protocolAccepted)).toBeNull();
  });

  it('keeps only non-empty platform login codes', () => {
    device.setXcxCode('');
    expect(device.getXcxCode()).toBe('');
    device.setXcxCode('c1');
    expect(device.getXcxCode()).toBe('c1');
    device.clearXcxCode();
    expect(device.getXcxCode()).toBe('');
  });

  it.each([
    ['privacy', 'https://api.tavrin.app/m/agreement/privacy_policies?code=tavro&fr=market_appstore_02'],
    ['user', 'https://api.tavrin.app/m/agreement/service?code=tavro&fr=market_appstore_02'],
    [undefined, 'https://api.tavrin.app/m/agreement/service?code=tavro&fr=market_appstore_02'],
    ['other', 'https://api.tavrin.app/m/agreement/service?code=tavro&fr=market_appstore_02'],
  ])('agreement address for %j', (kind, expected) => {
    expect(device.buildAgreementWebUrl(kind)).toBe(expected);
  });
});
