// The wire device number `dno`: MD5 of the stored device number (32 hex digits)
// followed by a two-digit hex check value, the sum of the digits' character codes
// reduced by the shared modulus.
import CryptoJS from 'crypto-js';
import { DNO_CHECK_MODULUS } from './config.js';

function dnoCheckValue(digest, modulus = DNO_CHECK_MODULUS) {
  let sum = 0;
  for (const ch of digest) sum += ch.charCodeAt(0);
  return (sum % modulus).toString(16).padStart(2, '0');
}

export function makeDno(deviceNo, modulus = DNO_CHECK_MODULUS) {
  const digest = CryptoJS.MD5(deviceNo).toString(CryptoJS.enc.Hex);
  return digest + dnoCheckValue(digest, modulus);
}

export function isValidDno(dno, modulus = DNO_CHECK_MODULUS) {
  if (typeof dno !== 'string' || !/^[0-9a-f]{34}$/.test(dno)) return false;
  return dnoCheckValue(dno.slice(0, 32), modulus) === dno.slice(32);
}
