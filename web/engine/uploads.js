// Picture uploads of the practice screens (comments, replies, reports, notes, feedback):
// the system file chooser, the multipart upload with the common form fields, and the
// picked-list rules of the drawers.
import { chooseImage, uploadFile } from '@/runtime';
import config from '@/core/config';
import { getDeviceSid } from '@/core/device';
import { buildRequestHeaders } from '@/core/payload';

// The runtime scales a picked photo to at most 1600 px a side as JPEG quality 0.8 when
// that is smaller than the file.
const PICK_SIZE = ['compressed'];

// The form fields every upload carries, the caller's laid over them.
export function uploadFormFields(extra = {}) {
  return {
    sid: getDeviceSid() || '',
    code: config.code || 'tvr5',
    pf: config.pf || 'android',
    an: config.an ?? '',
    ...extra,
  };
}

// The stored picture's address in an upload's reply body: `image_url`, else `data.image_url`.
export function uploadedImageUrl(body) {
  let reply = body;
  if (typeof reply === 'string') {
    try {
      reply = JSON.parse(reply);
    } catch {
      return '';
    }
  }
  const url = reply?.image_url || reply?.data?.image_url;
  return typeof url === 'string' ? url : '';
}

// Uploads one picked picture to `path` of the API base. Resolves with the stored address,
// '' when anything failed: a lost picture never stops what it was attached to.
export async function uploadImage({ path, name, filePath, formData = {} }) {
  try {
    const res = await uploadFile({
      url: `${config.root.api_path}${path}`,
      filePath,
      name,
      formData: uploadFormFields(formData),
      header: buildRequestHeaders({}),
    });
    return res.statusCode === 200 ? uploadedImageUrl(res.data) : '';
  } catch (error) {
    console.warn('upload failed', path, error?.errMsg || error);
    return '';
  }
}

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
