// The backend's answer envelope: one success rule for every screen and service.
// A missing `error_code` counts as 0; the code may arrive as a number or as text.
export function isSuccess(answer) {
  if (answer === null || typeof answer !== 'object') return false;
  const code = answer.error_code;
  return code === undefined || code === null || code === '' || Number(code) === 0;
}

const JUMP_CODES = [-99, -100];

// The link that the request layer follows by itself for this answer (-99 or -100 with a
// non-blank error_url), or "" when it follows none. Screens leave such answers to it, so
// that one answer never causes two navigations.
export function errorJumpLink(answer) {
  if (answer === null || typeof answer !== 'object' || !JUMP_CODES.includes(Number(answer.error_code))) return '';
  return typeof answer.error_url === 'string' ? answer.error_url.trim() : '';
}
