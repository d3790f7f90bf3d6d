// Picking images from the user's files. Each picked image comes back as a blob:
// address that <img> and uploadFile can read; "compressed" scales large photos down.
import { failResult, okResult, settle } from './callbacks.js';

const MAX_COMPRESSED_SIDE = 1600;

// Picked files by their address, so that an upload sends them under their own names.
const pickedFiles = new Map();

export function pickedFile(path) {
  return pickedFiles.get(path);
}
const COMPRESSED_QUALITY = 0.8;

function pickFiles(count) {
  return new Promise((resolve, reject) => {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = 'image/*';
    input.multiple = count > 1;
    input.hidden = true;
    input.addEventListener('change', () => {
      input.remove();
      resolve([...input.files].slice(0, count));
    });
    input.addEventListener('cancel', () => {
      input.remove();
      reject(failResult('chooseImage', 'cancel'));
    });
    document.body.appendChild(input);
    input.click();
  });
}

async function compress(file) {
  const bitmap = await createImageBitmap(file);
  const scale = Math.min(1, MAX_COMPRESSED_SIDE / Math.max(bitmap.width, bitmap.height));
  const canvas = document.createElement('canvas');
  canvas.width = Math.round(bitmap.width * scale);
  canvas.height = Math.round(bitmap.height * scale);
  const g = canvas.getContext('2d');
  // JPEG has no transparency: transparent parts go white, as on paper, not black.
  g.fillStyle = '#ffffff';
  g.fillRect(0, 0, canvas.width, canvas.height);
  g.drawImage(bitmap, 0, 0, canvas.width, canvas.height);
  bitmap.close();
  const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/jpeg', COMPRESSED_QUALITY));
  // Keep the original when re-encoding did not make it smaller (small PNG icons, say).
  return blob && blob.size < file.size ? new File([blob], file.name.replace(/\.\w+$/, '') + '.jpg', { type: 'image/jpeg' }) : file;
}

export function chooseImage(options = {}) {
  return settle(options, async () => {
    const count = Math.max(1, Number(options.count) || 9);
    const sizeType = options.sizeType || ['original', 'compressed'];
    const files = await pickFiles(count);
    if (!files.length) throw failResult('chooseImage', 'cancel');
    const shrink = sizeType.includes('compressed');
    const picked = await Promise.all(files.map((file) => (shrink ? compress(file).catch(() => file) : file)));
    const tempFiles = picked.map((file) => ({ path: URL.createObjectURL(file), size: file.size, file }));
    for (const { path, file } of tempFiles) pickedFiles.set(path, file);
    return okResult('chooseImage', { tempFilePaths: tempFiles.map((f) => f.path), tempFiles });
  });
}
