// What the comment, reply and report drawers share around a submission: one at a time, the
// message shown inside the drawer, the backend's reason first.
import { isSuccess } from '@/core/envelope';
import { postApiRequest } from '@/core/request';

// Runs `send()` (→ the request's promise) unless the drawer is busy. Resolves with the
// reply body when OK, null otherwise (the drawer then shows the reason, else `failText`).
export async function submitOnce(drawer, send, failText) {
  if (drawer.busy) return null;
  drawer.busy = true;
  drawer.message = '';
  try {
    const body = (await send(postApiRequest))?.data || {};
    if (isSuccess(body)) return body;
    drawer.message = body.error_reason || failText;
    return null;
  } finally {
    drawer.busy = false;
  }
}

// The state every drawer starts from when it opens.
export const freshDrawerState = () => ({ busy: false, message: '' });
