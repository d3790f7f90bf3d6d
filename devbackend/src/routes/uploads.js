// Image uploads (multipart): each upload is kept with its form fields and file bytes, so
// tests can check what arrived (`GET /__control/uploads`). Uploaded pictures come back as
// data: addresses: the client rewrites http:// image addresses to https://, so a picture
// served from this loopback server would not load.
import { createHash } from 'node:crypto';
import { ok, fail } from '../envelope.js';

const MAX_REPORT_IMAGES = 4;

// Keeps the upload and replies with the stored picture's address; null when `field` holds no file.
export function storeUpload(store, { path, payload, files, field }) {
  const file = files.find((f) => f.field === field);
  if (!file) return null;
  const { sid, ...fields } = payload;
  store.uploads.push({ path, sid, fields, files });
  return `data:${file.type || 'application/octet-stream'};base64,${file.bytes.toString('base64')}`;
}

// What the control API lists: fields, and per file its name, type, size and SHA-256.
export function describeUploads(store, { path } = {}) {
  return store.uploads
    .filter((upload) => !path || upload.path === path)
    .map(({ files, ...upload }) => ({
      ...upload,
      files: files.map(({ field, name, type, bytes }) => ({ field, name, type, size: bytes.length, sha256: createHash('sha256').update(bytes).digest('hex') })),
    }));
}

// An image upload attached to a comment or a reply written here.
function imageRoute(path, field, idField, find) {
  return {
    family: 'api', method: 'POST', path, auth: 'user',
    handle({ payload, files, store }) {
      const id = String(payload[idField] ?? '');
      if (!find(store.board, id)) return fail(1, '内容不存在');
      const imageUrl = storeUpload(store, { path, payload, files, field });
      if (!imageUrl) return fail(1, '请选择图片');
      store.board.images.set(id, imageUrl);
      return ok({ image_url: imageUrl });
    },
  };
}

export const routes = [
  imageRoute('user_comments/update_image', 'user_comment_image', 'user_comment_id', (board, id) => board.findComment(id)),
  imageRoute('user_comment_replies/update_image', 'user_comment_reply_image', 'user_comment_reply_id', (board, id) => board.findReply(id)),
  {
    // One picture of a report per upload, as report_image1 … report_image4.
    family: 'api', method: 'POST', path: 'user_comments/update_report', auth: 'user',
    handle({ payload, files, store }) {
      if (!store.board.reports.some((report) => report.data === payload.data)) return fail(1, '举报不存在');
      const field = files.map((f) => f.field).find((name) => new RegExp(`^report_image[1-${MAX_REPORT_IMAGES}]$`).test(name));
      const imageUrl = field && storeUpload(store, { path: 'user_comments/update_report', payload, files, field });
      if (!imageUrl) return fail(1, '请选择图片');
      return ok({ data: { image_url: imageUrl } });
    },
  },
];
