// The user-profile service of the personal centre, profile editor and settings: the
// backend calls and the cached user record.
import { users } from '@/api/users';
import { STORAGE_KEYS, getStorage, setStorage, removeStorage } from '@/core/storage';
import { setDeviceSid, clearDeviceSid, clearXcxCode } from '@/core/device';
import { readUserDetailReply } from './profile_view';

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

// { ok: true, record, reply } with the record cached, or { ok: false, reply }.
export async function fetchUserDetail() {
  const reply = (await users.detail())?.data;
  const { ok, record } = readUserDetailReply(reply);
  if (!ok) return { ok: false, reply: reply && typeof reply === 'object' ? reply : {} };
  writeCachedUser(record);
  return { ok: true, record, reply };
}

export async function updateUser(fields) {
  return (await users.update(fields))?.data || {};
}

export async function logoutRequest() {
  return (await users.logout())?.data || {};
}

// The old session always goes, so a shared computer is never left signed in; a new sid
// from the logout reply becomes the session, and without one the next start activates anew.
export function localLogout(sid) {
  clearDeviceSid();
  setDeviceSid(sid);
  clearXcxCode();
  removeCachedUser();
}
