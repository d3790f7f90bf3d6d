// Multipart file upload. The file comes as a Blob/File (`file`) or as an address the
// page can read (`filePath`: a blob:, data: or same-origin address from the image picker).
import { failResult, okResult, settle } from './callbacks.js';
import { pickedFile } from './image_picker.js';
import { REQUEST_TIMEOUT_MS, timedFetch } from './request.js';

async function fileBlob({ file, filePath }) {
  if (file) return file;
  const picked = pickedFile(filePath);
  if (picked) return picked;
  try {
    return await (await fetch(filePath)).blob();
  } catch (raw) {
    throw failResult('uploadFile', `can not read ${filePath}`, { raw });
  }
}

// The multipart boundary is chosen by the browser, so a caller's content type must go.
function withoutContentType(header) {
  return Object.fromEntries(Object.entries(header).filter(([name]) => name.toLowerCase() !== 'content-type'));
}

function fileName(blob, filePath) {
  if (blob.name) return blob.name;
  const tail = String(filePath || '').split(/[/?#]/).filter(Boolean).pop() || 'file';
  const ext = (blob.type || '').split('/')[1];
  return tail.includes('.') || !ext ? tail : `${tail}.${ext}`;
}

export function uploadFile(options = {}) {
  const { url, name = 'file', formData = {}, header = {}, timeout = REQUEST_TIMEOUT_MS } = options;
  return settle(options, async () => {
    const blob = await fileBlob(options);
    const body = new FormData();
    for (const [field, value] of Object.entries(formData)) body.append(field, value ?? '');
    body.append(name, blob, fileName(blob, options.filePath));
    const { statusCode, text } = await timedFetch('uploadFile', url, { method: 'POST', headers: withoutContentType(header), body }, timeout).done;
    return okResult('uploadFile', { data: text, statusCode });
  });
}
