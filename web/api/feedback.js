// What users tell about a question's material: error reports (with their categories) and
// ratings, each with up to four pictures, and "helpful" marks.
import { requestLayer } from './request_layer';
import { contextIds } from './question_context';

// A report or a rating: `send(params)` with the drawer's parameters (`correctionParams`,
// `ratingParams`), then its pictures against the record the accepted reply names.
function withPictures(request, { path, picturesPath, recordKey }) {
  return {
    send: (params) => request.postApiRequest(path, params),
    // The `index`th picture (from 0) of the record in `body`, the accepted reply.
    uploadImage: (body, filePath, index) => request.uploadImage({
      path: picturesPath, name: `correction_image${index + 1}`, filePath, formData: { [recordKey]: body[recordKey] },
    }),
  };
}

export function feedbackApi(request = requestLayer) {
  return {
    correctionCategories: (errorType) => request.postApiRequest('chapter_questions/correction_list', { error_type: errorType }),
    correction: withPictures(request, {
      path: 'chapter_questions/correction', picturesPath: 'chapter_questions/update_correction', recordKey: 'correction_question_id',
    }),
    rating: withPictures(request, {
      path: 'question_scoring_records/score', picturesPath: 'question_scoring_records/update_score', recordKey: 'question_scoring_record_id',
    }),
    // `about`: what of the question helped, e.g. { chapter_point_id } ({} for the explanation).
    helpful: (question, about = {}) => request.postApiRequest('chapter_questions/useful_reporting', {
      chapter_question_id: question.id, ...contextIds(question), ...about,
    }),
  };
}

export const feedback = feedbackApi();
