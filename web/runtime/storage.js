// Persistent storage in localStorage. Values are kept as JSON text so that they
// come back with their JS type; a key that is missing reads as "".

function backing() {
  return globalThis.localStorage;
}

export function getStorageSync(key) {
  const raw = backing().getItem(String(key));
  if (raw === null) return '';
  try {
    return JSON.parse(raw);
  } catch {
    // Text written by something other than this module is handed back as it is.
    return raw;
  }
}

export function setStorageSync(key, value) {
  if (value === undefined) {
    backing().removeItem(String(key));
    return;
  }
  try {
    backing().setItem(String(key), JSON.stringify(value));
  } catch (err) {
    throw new Error(`setStorageSync:fail ${err?.message || err}`);
  }
}

export function removeStorageSync(key) {
  backing().removeItem(String(key));
}

export function clearStorageSync() {
  backing().clear();
}
