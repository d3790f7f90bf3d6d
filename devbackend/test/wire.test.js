// The wire forms shared with the client: DES replies and the dno check value.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { encipher, decipher } from '../src/cipher.js';
import { isValidDno, makeDno } from '../src/device-number.js';
import { resolveResponseKey } from '../src/config.js';

test('encipherment matches an independent DES-ECB/PKCS#7 implementation', () => {
  // Made with: openssl enc -des-ecb -K <hex of Tvr4Dsk8> -base64 -A
  const plain = '{"error_code":0,"error_reason":"成功"}';
  const expected = '3iIeArnfUi7lvDSoqzEcq+kEfEHe6dGXPEgclDU5JjwbDblfoNELgZQSKIlT+42G';
  assert.equal(encipher(plain, 'Tvr4Dsk8'), expected);
  assert.equal(decipher(expected, 'Tvr4Dsk8'), plain);
});

test('a dno is the MD5 of the device number and a check value modulo 251', () => {
  // md5("abc") = 900150983cd24fb0d6963f7d28e17f72; its character codes sum to 2107, and 2107 % 251 = 99 = 0x63.
  assert.equal(makeDno('abc'), '900150983cd24fb0d6963f7d28e17f7263');
  const cases = [
    ['900150983cd24fb0d6963f7d28e17f7263', true],
    ['900150983cd24fb0d6963f7d28e17f7264', false],
    ['900150983CD24FB0D6963F7D28E17F7263', false],
    ['900150983cd24fb0d6963f7d28e17f72', false],
    ['900150983cd24fb0d6963f7d28e17f72063', false],
    [undefined, false],
  ];
  for (const [dno, valid] of cases) assert.equal(isValidDno(dno), valid, String(dno));
});

test('the response key comes from the option, then TVR_RESPONSE_KEY, and must be 8 characters', (t) => {
  t.after(() => delete process.env.TVR_RESPONSE_KEY);
  assert.equal(resolveResponseKey(), 'Tvr4Dsk8');
  process.env.TVR_RESPONSE_KEY = 'Env8Key!';
  assert.equal(resolveResponseKey(), 'Env8Key!');
  assert.equal(resolveResponseKey('Opt8Key!'), 'Opt8Key!');
  for (const bad of ['short', 'nine-char', '含中文字符八个字']) {
    assert.throws(() => resolveResponseKey(bad), (error) => !error.message.includes(bad));
  }
});
