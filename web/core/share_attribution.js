// Channel code and share attribution id carried in by incoming links and sent with later requests.
import { STORAGE_KEYS, getStorage, setStorage } from './storage';

function storedText(key) {
  const value = getStorage(key);
  return typeof value === 'string' ? value : '';
}

export function getStoredChannel() {
  return storedText(STORAGE_KEYS.fr);
}

export function getStoredShareHistoryId() {
  return storedText(STORAGE_KEYS.shareHistoryId);
}

function keepIfPresent(key, value, logLine) {
  if (typeof value !== 'string' || !value.trim()) return;
  try {
    setStorage(key, value);
    console.log(logLine, value);
  } catch {
    // Attribution is best effort; a full or unavailable store must not break the page.
  }
}

export function updateShareId(query) {
  const params = query || {};
  keepIfPresent(STORAGE_KEYS.fr, params.fr, '获得到fr');
  keepIfPresent(STORAGE_KEYS.shareHistoryId, params.share_history_id, '获得到share_history_id');
}
