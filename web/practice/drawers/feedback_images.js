// Pictures of a correction or a rating: correction_image1…4 against the record the reply
// named. Every upload is waited for, whatever its outcome; failures stay silent.
import { uploadImage } from '@/practice/uploads';

export function uploadFeedbackImages(path, formData, images) {
  return Promise.all(images.map((filePath, index) => uploadImage({ path, name: `correction_image${index + 1}`, filePath, formData })));
}
