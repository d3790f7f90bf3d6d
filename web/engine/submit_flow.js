// The request of the comment, reply and report drawers: the reply body when the backend took
// it, else the reason to show inside the drawer (the backend's own first, else `failText`).
import { isSuccess } from '@/core/envelope';
import { postApiRequest } from '@/core/request';

export async function postOrFailure(path, params, failText) {
  const body = (await postApiRequest(path, params))?.data || {};
  return isSuccess(body) ? { body, failure: '' } : { body, failure: body.error_reason || failText };
}
