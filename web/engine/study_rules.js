// Pure rules of the study material under a question (notes, quick feedback, corrections,
// ratings, key points, mnemonic, extended content). No backend calls, no Vue.
import { plainText } from './comments.js';
import { isSuccess } from '@/core/envelope';
import { isTransportFailure } from '@/core/answer_queue';
import { contextIds } from '@/api/question_context';

export const NOTE_MAX_LENGTH = 500;
export const FEEDBACK_MAX_LENGTH = 500;
export const MAX_FEEDBACK_IMAGES = 4;
// A list scrolled this close to its end (from the visible top) asks for the next page.
export const NOTE_LIST_NEAR_END = 1200;
export const NOTE_LIST_SCROLL_GAP_MS = 300;
// A tap on the explanation this soon after a tap on one of its pictures belongs to the preview.
export const IMAGE_TAP_GUARD_MS = 350;

// Already on a server (kept as is when a note is edited); anything else is a local file to upload.
export const isRemoteImage = (url) => /^(https?:)?\/\//i.test(String(url ?? ''));

export const cutToLength = (text, max) => [...String(text ?? '')].slice(0, max).join('');
export const textLength = (text) => [...String(text ?? '')].length;

const present = (value) => value !== undefined && value !== null && value !== '';
const firstPresent = (...values) => values.find(present) ?? '';

// Notes arrive with snake_case or camelCase fields.
export function normalizeNote(raw = {}) {
  const refer = raw.refer_data ?? raw.referData ?? null;
  return {
    note_id: raw.note_id ?? raw.noteId ?? '',
    describe: raw.describe ?? '',
    image_url: firstPresent(raw.image_url, raw.imageUrl),
    created_at_text: firstPresent(raw.created_at_text, raw.createdAtText),
    refer_data: refer && typeof refer === 'object'
      ? { content: refer.content ?? '', image_url: firstPresent(refer.image_url, refer.imageUrl) }
      : null,
  };
}

// More pages follow page `page` of `totalPage`.
export const hasMorePages = (page, totalPage) => Number(totalPage) > 0 && page < Number(totalPage);

// A scroll of the note list that wants the next page (the end-of-list trigger is separate).
export const scrollWantsMore = ({ scrollTop, scrollHeight }) => scrollTop > 0 && scrollHeight - scrollTop < NOTE_LIST_NEAR_END;

// At most one pass every `gapMs`: answers whether a call at `now` may act.
export function createGate(gapMs) {
  let last = -Infinity;
  return (now) => {
    if (now - last < gapMs) return false;
    last = now;
    return true;
  };
}

// Taps on the explanation: a picture's tap opens the preview and keeps the quote sheet shut
// for a moment, so the tap that follows it cannot open both.
export function createImageTapGuard(gapMs = IMAGE_TAP_GUARD_MS) {
  let lastImageTap = -Infinity;
  return {
    imageTapped(now) { lastImageTap = now; },
    allows(now) { return now - lastImageTap >= gapMs; },
  };
}

export const NOTE_KINDS = { plain: 1, explain: 2, mnemonic: 4 };
const NOTE_REFER_TYPES = { [NOTE_KINDS.explain]: 1, [NOTE_KINDS.mnemonic]: 3 };

// Parameters of a new note: the quote travels only while it is kept and not empty.
export function noteCreateParams(form, context) {
  const params = {
    chapter_question_id: context.questionId,
    param_data: context.paramData ?? '',
    describe: form.text.trim(),
    synchronous_comment: form.sync ? 1 : 0,
    ...contextIdsOf(context),
  };
  const referType = NOTE_REFER_TYPES[context.noteType];
  if (form.quoteKept && plainText(context.quoteHtml) !== '' && referType) {
    params.refer_type = referType;
    if (referType === 3 && present(context.reciteBookPointId)) params.recite_book_point_id = context.reciteBookPointId;
  }
  return params;
}

export function noteUpdateParams(form, context) {
  return {
    note_id: context.noteId,
    describe: form.text.trim(),
    chapter_question_id: context.questionId,
    param_data: context.paramData ?? '',
    ...contextIdsOf(context),
    ...(form.image ? {} : { del_image: 1 }),
  };
}

// The context ids of the editors and drawers, whose options spell them in camelCase.
export const contextIdsOf = ({ chapterMenuId, examinationPaperId } = {}) => contextIds({ chapter_menu_id: chapterMenuId, examination_paper_id: examinationPaperId });

// --- Material of a question -------------------------------------------------------------

export const mnemonicId = (record) => firstPresent(record?.recite_book_point?.id, record?.recite_book_point_id);
export const mnemonicTitle = (record) => record?.recite_book_point?.title ?? '';
export const mnemonicHtml = (record) => firstPresent(record?.recite_book_point_content, record?.mnemonic_content, record?.recite_book_point?.content);
export const mnemonicLink = (record) => firstPresent(record?.recite_book_point_url, record?.mnemonic_url);
export const hasMnemonic = (record) => [record?.recite_book_point_content, record?.mnemonic_content, record?.recite_book_point_url,
  record?.mnemonic_url, record?.recite_book_point?.title].some(present);

// The quote a mnemonic note carries: its title, a space and its text.
export const mnemonicQuoteHtml = (record) => [mnemonicTitle(record), mnemonicHtml(record)].filter(present).join(' ');

export const expandHtml = (record) => firstPresent(record?.expand_content, record?.expand_explain_content, record?.chapter_point_content);
export const expandLink = (record) => firstPresent(record?.expand_content_url, record?.expand_url, record?.chapter_point_url, record?.e_book_point_url);
export const hasExpand = (record) => [record?.expand_content, record?.expand_explain_content, record?.chapter_point_content,
  record?.expand_content_url, record?.expand_url, record?.chapter_point_url, record?.e_book_point_url, record?.expand_title].some(present);
export const expandHeading = (record) => (present(record?.expand_title) ? `拓展：${record.expand_title}` : '拓展');

// What a tap on the extended-content head does.
export function expandAction(record) {
  const link = expandLink(record);
  if (link) return { type: 'link', url: link };
  const html = expandHtml(record);
  if (html) return { type: 'popup', title: firstPresent(record?.expand_title) || '拓展', nodes: html };
  return { type: 'none', toast: '暂无拓展内容' };
}

export const otherOptionsTitle = (record) => firstPresent(record?.expand_explain_title) || '其他选项解析';

// Star level for a demand: 1–5, else 0 (the default star).
export const demandLevel = (value) => {
  const level = Math.trunc(Number(value));
  return level >= 1 && level <= 5 ? level : 0;
};
export const clampedDemand = (value) => Math.min(5, Math.max(1, Math.trunc(Number(value)) || 1));

// --- Feedback kinds ---------------------------------------------------------------------

export const FEEDBACK = { question: 1, explain: 2, keypoint: 3, mnemonic: 4 };

const KINDS = {
  1: { title: '纠错反馈', placeholder: '请说明具体的错误并提供相关教材图片', ratingPlaceholder: '请描述评分的原因或者优化建议', defaultType: 0 },
  2: { title: '反馈', placeholder: '请描述解析没有看懂的原因，提交后，老师会尽快回复', ratingPlaceholder: '请描述评分的原因或者解析优化建议', defaultType: 0 },
  3: { title: '反馈', placeholder: '请描述考点无帮助的原因，提交后，老师会尽快回复', ratingPlaceholder: '请描述评分的原因或者考点优化建议', defaultType: 30, key: 'chapter_point_id' },
  4: { title: '反馈', placeholder: '请描述口诀无帮助的原因，提交后，老师会尽快回复', ratingPlaceholder: '请描述评分的原因或者记忆口诀优化建议', defaultType: 40, key: 'recite_book_point_id' },
};
const kindOf = (errorType) => KINDS[Number(errorType)] ?? null;

export const correctionTitle = (errorType) => kindOf(errorType)?.title ?? '反馈';
export const correctionPlaceholder = (errorType, category) => firstPresent(category?.desc) || kindOf(errorType)?.placeholder || '请输入反馈内容';
export const ratingPlaceholder = (errorType) => kindOf(errorType)?.ratingPlaceholder ?? '请输入内容';

// The id a kind adds to its requests ({} for the question and the explanation).
function kindIds(errorType, context) {
  const key = kindOf(errorType)?.key;
  if (key === 'chapter_point_id') return { chapter_point_id: context.chapterPointId };
  if (key === 'recite_book_point_id') return { recite_book_point_id: context.reciteBookPointId };
  return {};
}

// First refusal of a correction form, or '' when it may be sent.
export function correctionRefusal({ categories, chosen, text }, context) {
  if (categories.length && !present(chosen)) return '请选择问题类型';
  if (!String(text ?? '').trim()) return '请输入问题内容';
  if (!present(context.chapterQuestionId)) return '参数缺失';
  const type = Number(context.errorType);
  if (!kindOf(type)) return '不支持的纠错类型';
  if ((type === 3 && !present(context.chapterPointId)) || (type === 4 && !present(context.reciteBookPointId))) return '参数缺失';
  return '';
}

export function correctionParams({ chosen, text }, context) {
  return {
    remark: String(text).trim(),
    chapter_question_id: context.chapterQuestionId,
    ...contextIdsOf(context),
    type: present(chosen) ? chosen : kindOf(context.errorType).defaultType,
    ...kindIds(context.errorType, context),
  };
}

export function ratingRefusal({ rating, text }, context) {
  if (!(rating >= 1 && rating <= 5)) return '请选择评分';
  if (rating < 5 && !String(text ?? '').trim()) return '请输入内容';
  if (!present(context.chapterQuestionId)) return '参数缺失';
  const type = Number(context.errorType);
  if (type === 3 && !present(context.chapterPointId)) return '缺少考点信息';
  if (type === 4 && !present(context.reciteBookPointId)) return '缺少记忆口诀信息';
  return '';
}

// The rating goes out under the key `raring`: that is the backend's name for it.
export function ratingParams({ rating, text }, context) {
  return {
    remark: String(text ?? '').trim(),
    chapter_question_id: context.chapterQuestionId,
    raring: rating,
    ...contextIdsOf(context),
    ...kindIds(context.errorType, context),
  };
}

// The texts a correction reply carries for the user.
export function replyMessages(body = {}) {
  const list = Array.isArray(body.message) ? body.message : (Array.isArray(body.result) ? body.result : []);
  return list.map((line) => String(line));
}

export const correctionCategories = (body = {}) => {
  const list = Array.isArray(body.corrections) ? body.corrections : body.correction_list;
  return Array.isArray(list) ? list : [];
};

// A reply of the request layer: its body, whether the backend said OK, and whether the
// request never reached the backend (no reply, or the proxy's upstream failure).
export function replyOf(res) {
  const body = res?.data && typeof res.data === 'object' ? res.data : {};
  const outright = isTransportFailure(res);
  return { body, ok: !outright && isSuccess(body), outright };
}

// A note's text for the clipboard: its tags dropped, its line breaks kept.
export const stripTags = (text) => String(text ?? '').replace(/<[^>]*>/g, '');
