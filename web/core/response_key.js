// The response key, fetched lazily from the shell once per page life.
// Concurrent callers share one retrieval; after a failed one the next caller tries again.
import config from './config';
import { findShellInvoke } from './shell_bridge';

const KEY_FIELDS = ['key', 'des_key', 'desKey', 'encrypted_key', 'encryptedKey'];

let cachedKey = '';
let retrievalUnderway = null;

function configuredKey() {
  return config.root.des_key || '';
}

function normaliseKey(reply) {
  if (typeof reply === 'string') return reply.trim();
  if (reply && typeof reply === 'object') {
    const field = KEY_FIELDS.find((name) => reply[name] != null);
    return field ? String(reply[field]).trim() : '';
  }
  return '';
}

async function retrieve(invoke) {
  try {
    const key = normaliseKey(await invoke('get_encrypted_key'));
    if (!key) return configuredKey();
    cachedKey = key;
    config.root.des_key = key;
    return key;
  } catch (error) {
    console.warn('get_encrypted_key failed', error);
    return configuredKey();
  }
}

export function fetchResponseKey() {
  if (cachedKey) return Promise.resolve(cachedKey);
  const invoke = findShellInvoke();
  if (!invoke) return Promise.resolve(configuredKey());
  if (!retrievalUnderway) {
    retrievalUnderway = retrieve(invoke).finally(() => { retrievalUnderway = null; });
  }
  return retrievalUnderway;
}

export function currentResponseKey() {
  return cachedKey || configuredKey();
}
