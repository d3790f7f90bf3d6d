// Question records as the backend sends them, made uniform once at load: one spelling per
// field, numbers where the screens count, pictures marked for the client's picture style.
import { addClassToImgTags } from '@/core/rich_html';
import { isMatchingQuestion } from './question_rules';
import { commentFieldsAtLoad } from './comments';

// The question sessions still take the context ids from here; their home is the api.

const HTML_FIELDS = ['front_title', 'title', 'answer', 'explain', 'pure_explain', 'hit_detail', 'expand_content',
  'expand_explain_content', 'recite_book_point_content', 'mnemonic_content'];
const COUNTERS = ['collect_num', 'share_num', 'comment_num'];
const MEDIA_FIELDS = Object.freeze({
  audio: ['question_audio_url', 'questionAudioUrl', 'audio_url', 'question_audio'],
  video: ['question_video_url', 'questionVideoUrl', 'video_url', 'question_video'],
  explainVideo: ['explain_video', 'explain_video_url', 'explain_video_web_url', 'explainVideo', 'video_web_url'],
});

const isAbsent = (value) => value === undefined || value === null;
const snakeCase = (name) => name.replace(/[A-Z]/g, (c) => `_${c.toLowerCase()}`);
const isTruthyFlag = (value) => value === true || Number(value) === 1;

export function normalizeQuestionRecord(raw) {
  const record = { ...(raw && typeof raw === 'object' ? raw : {}) };
  // camelCase aliases fill their snake_case field only when the backend left it out.
  for (const name of Object.keys(record)) {
    if (!/[A-Z]/.test(name)) continue;
    const snake = snakeCase(name);
    if (isAbsent(record[snake])) record[snake] = record[name];
  }
  for (const field of HTML_FIELDS) {
    if (typeof record[field] === 'string') record[field] = addClassToImgTags(record[field]);
  }
  if (Array.isArray(record.selected_items)) {
    record.selected_items = record.selected_items.map((item) => ({
      ...item,
      content: typeof item?.content === 'string' ? addClassToImgTags(item.content) : item?.content,
    }));
  }
  for (const counter of COUNTERS) record[counter] = Number(record[counter]) || 0;
  record.is_collect = isTruthyFlag(raw?.is_collect) || isTruthyFlag(raw?.isCollect) ? 1 : 0;
  for (const field of ['user_answer', 'select_user_answer']) {
    record[field] = isAbsent(record[field]) ? '' : String(record[field]);
  }
  if (isMatchingQuestion(record) && !Array.isArray(record.btest_answers)) record.btest_answers = [];
  return Object.assign(record, commentFieldsAtLoad(raw));
}

const firstNonEmpty = (record, fields) => {
  for (const field of fields) {
    const value = record?.[field];
    if (typeof value === 'string' && value.trim()) return value.trim();
  }
  return '';
};

export function questionMedia(record) {
  return {
    audio: firstNonEmpty(record, MEDIA_FIELDS.audio),
    video: firstNonEmpty(record, MEDIA_FIELDS.video),
    explainVideo: firstNonEmpty(record, MEDIA_FIELDS.explainVideo),
  };
}

export function questionExplain(record) {
  return isAbsent(record?.pure_explain) || record.pure_explain === '' ? String(record?.explain ?? '') : String(record.pure_explain);
}

export const sameQuestionId = (a, b) => !isAbsent(a) && !isAbsent(b) && String(a) === String(b);
