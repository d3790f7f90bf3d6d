import CryptoJS from 'crypto-js';

export const RESPONSE_KEY = 'Tvr4Dsk8';

export function encryptForTest(plainText, key = RESPONSE_KEY) {
  return CryptoJS.DES.encrypt(plainText, CryptoJS.enc.Utf8.parse(key), {
    mode: CryptoJS.mode.ECB,
    padding: CryptoJS.pad.Pkcs7,
  }).ciphertext.toString(CryptoJS.enc.Base64);
}
