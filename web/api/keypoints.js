// The key points of a question, and collecting one.
import { requestLayer } from './request_layer';

export function keypointsApi(request = requestLayer) {
  const post = (path, params) => request.postApiRequest(path, params);
  return {
    // `testId`: the sub-question of a shared stem, 0 for the whole question.
    ofQuestion: (questionId, testId) => post('chapter_points/detail_list', { chapter_question_ids: questionId, test_id: testId || 0 }),
    collect: (point) => post('collect_chapter_points/collect', { e_book_point_id: point.e_book_point_id, chapter_point_id: point.id }),
  };
}

export const keypoints = keypointsApi();
