// The user-profile service of the personal centre, profile editor and settings: the
// backend calls and the cached user record.
import { users } from '@/api/users';
import { STORAGE_KEYS, getStorage, setStorage, removeStorage } from '@/core/storage';
import { setDeviceSid, clearDeviceSid, clearXcxCode } from '@/core/device';
import { readUserDetailAnswer } from './profile_view';

export function readCachedUser() {
  const record = getStorage(STORAGE_KEYS.mineUserInfo);
  return record !== null && typeof record === 'object' && !Array.isArray(record) ? record : {};
}

export function writeCachedUser(record) {
  setStorage(STORAGE_KEYS.mineUserInfo, record);
}

export function removeCachedUser() {
  removeStorage(STORAGE_KEYS.mineUserInfo);
}

// { ok: true, record, answer } with the record cached, or { ok: false, answer }.
export async function fetchUserDetail() {
  const answer = (await users.detail())?.data;
  const { ok, record } = readUserDetailAnswer(answer);
  if (!ok) return { ok: false, answer: answer && typeof answer === 'object' ? answer : {} };
  writeCachedUser(record);
  return { ok: true, record, answer };
}

export async function updateUser(fields) {
  return (await users.update(fields))?.data || {};
}

export async function logoutRequest() {
  return (await users.logout())?.data || {};
}

// The old session always goes, so a shared computer is never left signed in; a new sid
// from the logout answer becomes the session, and without one the next start activates anew.
export function localLogout(sid) {
  clearDeviceSid();
  setDeviceSid(sid);
  clearXcxCode();
  removeCachedUser();
}
