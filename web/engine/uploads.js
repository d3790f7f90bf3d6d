// Picking pictures for the practice screens' drawers (comments, replies, reports, notes,
// feedback): the system file chooser and the picked-list rule. The upload itself is the
// request layer's (`@/core/upload`).
import { chooseImage } from '@/runtime';

// The runtime scales a picked photo to at most 1600 px a side as JPEG quality 0.8 when
// that is smaller than the file.
const PICK_SIZE = ['compressed'];

// Lets the user pick up to `count` pictures; resolves with their addresses ([] when the
// chooser was closed).
export async function pickImages(count = 1) {
  if (count < 1) return [];
  try {
    const res = await chooseImage({ count, sizeType: PICK_SIZE });
    return (res.tempFilePaths || []).slice(0, count);
  } catch {
    return [];
  }
}

// The picked list after adding `added`, never longer than `max`.
export const addPicked = (picked, added, max) => [...picked, ...added].slice(0, max);
