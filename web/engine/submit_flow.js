// The reply of the comment, reply and report drawers' request: its body when the backend took
// it, else the reason to show inside the drawer (the backend's own first, else `failText`).
import { isSuccess } from '@/core/envelope';

export function replyOrFailure(res, failText) {
  const body = res?.data || {};
  return isSuccess(body) ? { body, failure: '' } : { body, failure: body.error_reason || failText };
}
