// Turns a backend body into its envelope: JSON as it is, otherwise DES-deciphered
// under the candidate keys. Anything that cannot be decoded is handed back unchanged.
import config from './config';
import { decryptByDES } from './des';
import { maskSessionIds } from './log_mask';
import { fetchResponseKey, currentResponseKey } from './response_key';

export function isContainer(value) {
  return value !== null && typeof value === 'object';
}

function parseJson(text) {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

async function candidateKeys() {
  const keys = [await fetchResponseKey(), currentResponseKey(), config.root.des_key];
  return [...new Set(keys.filter(Boolean))];
}

function decipherJson(texts, keys, onDecipherError) {
  for (const text of texts) {
    for (const key of keys) {
      try {
        const plain = decryptByDES(text, key);
        const value = plain ? parseJson(plain) : undefined;
        if (isContainer(value)) return value;
      } catch (error) {
        onDecipherError?.(error);
      }
    }
  }
  return undefined;
}

export async function decodeBody(body, { onDecipherError } = {}) {
  if (typeof body !== 'string' || body === '') return body;
  const trimmed = body.trim();
  if (!trimmed) return {};
  const parsed = parseJson(trimmed);
  if (isContainer(parsed)) {
    console.log('response1: ', maskSessionIds(parsed));
    return parsed;
  }
  const texts = [trimmed];
  if (typeof parsed === 'string' && parsed.trim()) texts.push(parsed.trim());
  const deciphered = decipherJson(texts, await candidateKeys(), onDecipherError);
  if (!deciphered) return body;
  console.log('response2: ', maskSessionIds(deciphered));
  return deciphered;
}
