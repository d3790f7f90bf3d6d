// Sending a correction or a rating, then its pictures as correction_image1…4 against the record
// the reply named (`recordKey`). Every upload is waited for, whatever its outcome; failures stay
// silent. The drawer shows `submitting` meanwhile and a failure in its notice.
import { postApiRequest } from '@/core/request';
import { answerOf } from '@/practice/study_rules';
import { uploadImage } from '@/practice/uploads';

// Resolves with the reply body once sent, null when the backend refused or was out of reach.
export async function sendFeedback(drawer, { path, params, imagesPath, recordKey }) {
  drawer.submitting = true;
  try {
    const { body, ok, outright } = answerOf(await postApiRequest(path, params));
    if (!ok) {
      drawer.notice = outright ? '提交失败，请稍后再试' : (body.error_reason || '提交失败');
      return null;
    }
    const formData = { [recordKey]: body[recordKey] };
    await Promise.all(drawer.images.map((filePath, index) => uploadImage({ path: imagesPath, name: `correction_image${index + 1}`, filePath, formData })));
    return body;
  } finally {
    drawer.submitting = false;
  }
}
