// The device service: session id and its classes, device number and its wire form,
// the platform login code, consent, and the agreement addresses.
import MD5 from 'crypto-js/md5';
import config from './config';
import { dropStartPicture } from './start_picture';
import { STORAGE_KEYS, getStorage, setStorage, removeStorage } from './storage';

export const DNO_CHECK_MODULUS = 251;
const DEVICE_NO_ALPHABET = 'abcdef0123456789';
const DEVICE_NO_LENGTH = 32;

export const SESSION_CLASS = Object.freeze({ none: 'none', guest: 'guest', signedIn: 'signed_in' });

export function sessionClassOf(sid) {
  if (typeof sid !== 'string' || sid === '') return SESSION_CLASS.none;
  return sid.replace(/^\d+/, '').startsWith('s') ? SESSION_CLASS.signedIn : SESSION_CLASS.guest;
}

export function getDeviceSid() {
  const sid = getStorage(STORAGE_KEYS.deviceSid);
  return typeof sid === 'string' ? sid : '';
}

// The start picture shows one session's home: another session's start never shows it.
export function setDeviceSid(sid) {
  if (sid === undefined || sid === null || sid === '') return;
  if (String(sid) !== getDeviceSid()) dropStartPicture();
  setStorage(STORAGE_KEYS.deviceSid, String(sid));
}

export function clearDeviceSid() {
  dropStartPicture();
  removeStorage(STORAGE_KEYS.deviceSid);
}

export function isLogin() {
  return sessionClassOf(getDeviceSid()) === SESSION_CLASS.signedIn;
}

function randomDeviceNo() {
  const bytes = new Uint8Array(DEVICE_NO_LENGTH);
  globalThis.crypto.getRandomValues(bytes);
  return Array.from(bytes, (byte) => DEVICE_NO_ALPHABET[byte & 15]).join('');
}

// MD5 of the device number plus a two-hex-digit check: sum of the digest's character codes mod 251.
export function deviceNoToDno(deviceNo) {
  const digest = MD5(deviceNo).toString();
  const sum = Array.from(digest).reduce((total, ch) => total + ch.charCodeAt(0), 0);
  return digest + (sum % DNO_CHECK_MODULUS).toString(16).padStart(2, '0');
}

export function getDeviceNo() {
  let deviceNo = getStorage(STORAGE_KEYS.deviceNo);
  if (typeof deviceNo !== 'string' || deviceNo === '') {
    deviceNo = randomDeviceNo();
    setStorage(STORAGE_KEYS.deviceNo, deviceNo);
  }
  return deviceNoToDno(deviceNo);
}

export function getXcxCode() {
  const code = getStorage(STORAGE_KEYS.xcxCode);
  return typeof code === 'string' ? code : '';
}

export function setXcxCode(code) {
  if (code) setStorage(STORAGE_KEYS.xcxCode, String(code));
}

export function clearXcxCode() {
  removeStorage(STORAGE_KEYS.xcxCode);
}

export function getProtocolAccepted() {
  const accepted = getStorage(STORAGE_KEYS.protocolAccepted);
  return accepted === 1 || accepted === '1' || accepted === true;
}

export function setProtocolAccepted(accepted) {
  if (accepted) setStorage(STORAGE_KEYS.protocolAccepted, 1);
  else removeStorage(STORAGE_KEYS.protocolAccepted);
}

export function buildAgreementWebUrl(kind = 'user') {
  const base = config.root.domain.replace(/\/$/, '');
  const path = kind === 'privacy' ? '/m/agreement/privacy_policies' : '/m/agreement/service';
  return `${base}${path}?code=${encodeURIComponent(config.code || 'tavro')}&fr=market_appstore_02`;
}
