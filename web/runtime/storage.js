// Persistent storage in localStorage, as plain text: a text value is kept exactly as given and
// read back exactly as stored. Typing values is the caller's business (the core's typed
// entries); a value that is not text is kept as its JSON text. A missing key reads as "".

function backing() {
  return globalThis.localStorage;
}

export function getStorageSync(key) {
  const raw = backing().getItem(String(key));
  return raw === null ? '' : raw;
}

export function setStorageSync(key, value) {
  if (value === undefined) {
    backing().removeItem(String(key));
    return;
  }
  try {
    backing().setItem(String(key), typeof value === 'string' ? value : JSON.stringify(value));
  } catch (err) {
    throw new Error(`setStorageSync:fail ${err?.message || err}`, { cause: err });
  }
}

export function removeStorageSync(key) {
  backing().removeItem(String(key));
}

export function clearStorageSync() {
  backing().clear();
}
