// The backend's answer envelope: one success rule for every screen and service.
// A missing `error_code` counts as 0; the code may arrive as a number or as text.
export function isSuccess(answer) {
  if (answer === null || typeof answer !== 'object') return false;
  const code = answer.error_code;
  return code === undefined || code === null || code === '' || Number(code) === 0;
}
