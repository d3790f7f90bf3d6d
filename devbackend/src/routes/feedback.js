// Feedback on a question and its material: helpful marks, correction categories and
// corrections, ratings (the rating arrives as `raring`), key points and collecting them,
// and the pictures of corrections and ratings.
import { ok, fail } from '../envelope.js';
import { locateQuestion } from '../data/practice-sets.js';
import { CORRECTION_CATEGORIES, QUESTION_ERROR_MESSAGES, keyPoints } from '../data/study.js';
import { storeUpload } from './uploads.js';

const MAX_TEXT = 500;
const MAX_IMAGES = 4;
const IMAGE_FIELD = new RegExp(`^correction_image[1-${MAX_IMAGES}]$`);

const textOf = (value) => String(value ?? '').trim();
const question = (payload) => locateQuestion(payload.chapter_question_id);
const tooLong = (text) => [...text].length > MAX_TEXT;

// Pictures of one correction or rating: every correction_image1…4 part of the upload.
function imageRoute(path, idField, list) {
  return {
    family: 'api', method: 'POST', path, auth: 'user',
    handle({ payload, files, store }) {
      const record = store.feedback[list].find((item) => item.id === String(payload[idField] ?? ''));
      if (!record) return fail(1, '记录不存在');
      const urls = files.filter((file) => IMAGE_FIELD.test(file.field))
        .map((file) => storeUpload(store, { path, payload, files, field: file.field }));
      if (!urls.length) return fail(1, '请选择图片');
      record.images.push(...urls);
      return ok({ image_url: urls[0] });
    },
  };
}

export const routes = [
  {
    family: 'api', method: 'POST', path: 'chapter_questions/useful_reporting', auth: 'user',
    handle({ payload, store }) {
      if (!question(payload)) return fail(1, '试题不存在');
      store.feedback.useful.push({ ...payload });
      return ok();
    },
  },
  {
    family: 'api', method: 'POST', path: 'chapter_questions/correction_list', auth: 'device',
    handle({ payload }) {
      return ok({ corrections: structuredClone(CORRECTION_CATEGORIES[Number(payload.error_type)] ?? []) });
    },
  },
  {
    family: 'api', method: 'POST', path: 'chapter_questions/correction', auth: 'user',
    handle({ payload, store }) {
      if (!question(payload)) return fail(1, '试题不存在');
      const remark = textOf(payload.remark);
      if (!remark) return fail(1, '请输入问题内容');
      if (tooLong(remark)) return fail(1, `内容不能超过${MAX_TEXT}字`);
      const id = String(70000 + store.feedback.corrections.length + 1);
      store.feedback.corrections.push({ id, fields: { ...payload }, images: [] });
      // Reports of an error in the question itself get the backend's thanks in two lines.
      const aboutQuestion = CORRECTION_CATEGORIES[1].some((category) => category.type === Number(payload.type));
      return ok({ correction_question_id: id, message: aboutQuestion ? [...QUESTION_ERROR_MESSAGES] : [] });
    },
  },
  {
    family: 'api', method: 'POST', path: 'question_scoring_records/score', auth: 'user',
    handle({ payload, store }) {
      if (!question(payload)) return fail(1, '试题不存在');
      const rating = Number(payload.raring);
      if (!Number.isInteger(rating) || rating < 1 || rating > 5) return fail(1, '请选择评分');
      const remark = textOf(payload.remark);
      if (rating < 5 && !remark) return fail(1, '请输入内容');
      if (tooLong(remark)) return fail(1, `内容不能超过${MAX_TEXT}字`);
      const id = String(90000 + store.feedback.ratings.length + 1);
      store.feedback.ratings.push({ id, fields: { ...payload }, images: [] });
      return ok({ question_scoring_record_id: id });
    },
  },
  {
    family: 'api', method: 'POST', path: 'chapter_points/detail_list', auth: 'device',
    handle({ payload, store, session }) {
      const questionId = String(payload.chapter_question_ids ?? '');
      if (!locateQuestion(questionId)) return fail(1, '试题不存在');
      const points = keyPoints(questionId).map((point) => ({ ...point, is_collect: store.feedback.collected.has(`${session.contextKey}:${point.id}`) ? 1 : 0 }));
      return ok({ e_book_points: points, url: `/touch/e_book_point?question=${questionId}` });
    },
  },
  {
    family: 'api', method: 'POST', path: 'collect_chapter_points/collect', auth: 'user',
    handle({ payload, store, session }) {
      if (!Number(payload.e_book_point_id) || !payload.chapter_point_id) return fail(1, '无法收藏该考点');
      const key = `${session.contextKey}:${payload.chapter_point_id}`;
      if (store.feedback.collected.has(key)) store.feedback.collected.delete(key);
      else store.feedback.collected.add(key);
      return ok();
    },
  },
  imageRoute('chapter_questions/update_correction', 'correction_question_id', 'corrections'),
  imageRoute('question_scoring_records/update_score', 'question_scoring_record_id', 'ratings'),
];
