// Picture uploads (comments, replies, reports, notes, feedback): the multipart transport
// beside the request layer, with the common form fields every upload carries.
import { uploadFile } from '@/runtime';
import config from './config';
import { getDeviceSid } from './device';
import { buildRequestHeaders } from './payload';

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
