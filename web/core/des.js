// Only the parts needed here, so that the start page's chunk stays small.
import CryptoJS from 'crypto-js/core';
import 'crypto-js/enc-base64';
import 'crypto-js/tripledes';
import 'crypto-js/mode-ecb';

const BASE64 = /^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$/;

// DES-ECB with PKCS#7 padding; the ciphertext is standard Base64, the plaintext UTF-8.
// Throws when the text is not Base64 of whole DES blocks or the plaintext is not UTF-8.
export function decryptByDES(text, key) {
  const compact = String(text).replace(/\s+/g, '');
  if (!compact || !BASE64.test(compact)) throw new Error('ciphertext is not Base64');
  const ciphertext = CryptoJS.enc.Base64.parse(compact);
  if (ciphertext.sigBytes % 8 !== 0) throw new Error('ciphertext is not whole DES blocks');
  const plain = CryptoJS.DES.decrypt({ ciphertext }, CryptoJS.enc.Utf8.parse(key), {
    mode: CryptoJS.mode.ECB,
    padding: CryptoJS.pad.Pkcs7,
  });
  if (plain.sigBytes < 0) throw new Error('bad padding');
  return plain.toString(CryptoJS.enc.Utf8);
}
