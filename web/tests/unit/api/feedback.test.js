import { feedbackApi } from '../../../api/feedback.js';
import { describeCalls } from './call_table.js';

const report = { remark: '错字', chapter_question_id: 5, type: 0 };

describeCalls('feedback', feedbackApi, [
  ['the categories of a kind', (api) => api.correctionCategories(3), 'POST api', 'chapter_questions/correction_list', { error_type: 3 }],
  ['an error report', (api) => api.correction.send(report), 'POST api', 'chapter_questions/correction', report],
  ['its second picture, against the report the reply names', (api) => api.correction.uploadImage({ correction_question_id: 77, question_scoring_record_id: 1 }, 'blob:a', 1),
    'upload', 'chapter_questions/update_correction', { name: 'correction_image2', filePath: 'blob:a', formData: { correction_question_id: 77 } }],
  ['a rating', (api) => api.rating.send({ ...report, raring: 4 }), 'POST api', 'question_scoring_records/score', { ...report, raring: 4 }],
  ['its first picture, against the rating the reply names', (api) => api.rating.uploadImage({ correction_question_id: 1, question_scoring_record_id: 78 }, 'blob:b', 0),
    'upload', 'question_scoring_records/update_score', { name: 'correction_image1', filePath: 'blob:b', formData: { question_scoring_record_id: 78 } }],
  ['a helpful explanation', (api) => api.helpful({ id: 5, chapter_menu_id: 9 }),
    'POST api', 'chapter_questions/useful_reporting', { chapter_question_id: 5, chapter_menu_id: 9 }],
  ['a helpful key point', (api) => api.helpful({ id: 5, examination_paper_id: 2 }, { chapter_point_id: 31 }),
    'POST api', 'chapter_questions/useful_reporting', { chapter_question_id: 5, examination_paper_id: 2, chapter_point_id: 31 }],
]);
