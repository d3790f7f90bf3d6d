// DES-ECB with PKCS#7 padding and Base64 text, the form in which the backend may
// reply instead of plain JSON.
import CryptoJS from 'crypto-js';

const options = { mode: CryptoJS.mode.ECB, padding: CryptoJS.pad.Pkcs7 };

export function encipher(text, key) {
  const cipher = CryptoJS.DES.encrypt(CryptoJS.enc.Utf8.parse(text), CryptoJS.enc.Utf8.parse(key), options);
  return cipher.ciphertext.toString(CryptoJS.enc.Base64);
}

export function decipher(base64, key) {
  const params = CryptoJS.lib.CipherParams.create({ ciphertext: CryptoJS.enc.Base64.parse(base64) });
  return CryptoJS.DES.decrypt(params, CryptoJS.enc.Utf8.parse(key), options).toString(CryptoJS.enc.Utf8);
}
