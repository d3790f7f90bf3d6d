// The backend's reply envelope: one success rule for every screen and service.
// A missing `error_code` counts as 0; the code may arrive as a number or as text.
export function isSuccess(reply) {
  if (reply === null || typeof reply !== 'object') return false;
  const code = reply.error_code;
  return code === undefined || code === null || code === '' || Number(code) === 0;
}

const JUMP_CODES = [-99, -100];

// The link that the request layer follows by itself for this reply (-99 or -100 with a
// non-blank error_url), or "" when it follows none. Screens leave such replies to it, so
// that one reply never causes two navigations.
export function errorJumpLink(reply) {
  if (reply === null || typeof reply !== 'object' || !JUMP_CODES.includes(Number(reply.error_code))) return '';
  return typeof reply.error_url === 'string' ? reply.error_url.trim() : '';
}
