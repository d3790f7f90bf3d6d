// Sending a correction or a rating, then its pictures as correction_image1…4 against the record
// the reply named (`recordKey`). Every upload is waited for, whatever its outcome; failures stay
// silent.
import { postApiRequest } from '@/core/request';
import { answerOf } from '@/engine/study_rules';
import { uploadImage } from '@/engine/uploads';

// Resolves with { body } once sent, or { failure }: the text to show when the backend refused
// or was out of reach.
export async function sendFeedback({ path, params, images, imagesPath, recordKey }) {
  const { body, ok, outright } = answerOf(await postApiRequest(path, params));
  if (!ok) return { failure: outright ? '提交失败，请稍后再试' : (body.error_reason || '提交失败') };
  const formData = { [recordKey]: body[recordKey] };
  await Promise.all(images.map((filePath, index) => uploadImage({ path: imagesPath, name: `correction_image${index + 1}`, filePath, formData })));
  return { body };
}
