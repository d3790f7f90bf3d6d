// Settings shared with the desktop build: the response key must equal TVR_RESPONSE_KEY
// of the C++ build, and the dno check modulus is the client's.
const DEFAULT_RESPONSE_KEY = 'Tvr4Dsk8';
export const DNO_CHECK_MODULUS = 251;

// Endpoints replied to enciphered unless a switch says otherwise, so the shell's key path
// is exercised on every start.
export const DEFAULT_ENCRYPTED = ['users/detail', 'home_uni/index'];

export const QR_TTL_MS = 120_000;

export function resolveResponseKey(option) {
  const key = option ?? process.env.TVR_RESPONSE_KEY ?? DEFAULT_RESPONSE_KEY;
  // The message never repeats the key: it must not reach a log.
  if (typeof key !== 'string' || !/^[\x21-\x7e]{8}$/.test(key)) {
    throw new Error('the response key must be 8 printable ASCII characters');
  }
  return key;
}
