import { keypointsApi } from '../../../api/keypoints.js';
import { describeCalls } from './call_table.js';

describeCalls('keypoints', keypointsApi, [
  ['the points of a whole question', (api) => api.ofQuestion(5), 'POST api', 'chapter_points/detail_list', { chapter_question_ids: 5, test_id: 0 }],
  ['the points of a sub-question', (api) => api.ofQuestion(5, 2), 'POST api', 'chapter_points/detail_list', { chapter_question_ids: 5, test_id: 2 }],
  ['collecting a point', (api) => api.collect({ id: 31, e_book_point_id: 6, title: 't' }),
    'POST api', 'collect_chapter_points/collect', { e_book_point_id: 6, chapter_point_id: 31 }],
]);
