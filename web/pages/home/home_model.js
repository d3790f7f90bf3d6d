// Turning the home replies into what the screen shows: the current exam, the banners,
// the two quick entries and the exam menus (question banks with their chapter points).
import { isSuccess, errorJumpLink } from '@/core/envelope';

export const NO_EXAM_NAME = '请选择考试';
export const CATEGORY_ROUTE = '/pages/category/index';

const isPresent = (value) => value !== undefined && value !== null && value !== '';

function firstPresent(source, names) {
  const name = names.find((candidate) => isPresent(source?.[candidate]));
  return name === undefined ? undefined : source[name];
}

export function readExamId(reply, storedId) {
  const raw = reply?.current_examination_id;
  if (isPresent(raw) && Number.isFinite(Number(raw))) return Number(raw);
  const stored = Number(storedId);
  return Number.isFinite(stored) && isPresent(storedId) ? stored : 0;
}

export function readExamName(reply, storedName) {
  const name = firstPresent(reply, ['current_examination_name', 'examination_name']);
  if (name !== undefined) return String(name);
  return isPresent(storedName) ? String(storedName) : NO_EXAM_NAME;
}

export function readBanners(reply) {
  const list = Array.isArray(reply)
    ? reply
    : ['banners', 'banner_list', 'data', 'list', 'items'].map((name) => reply?.[name]).find(Array.isArray);
  return (list || []).map((banner) => ({
    image_url: String(firstPresent(banner, ['image_url', 'imageUrl', 'cover_image_url', 'cover_image_small_url']) ?? ''),
    url: String(banner?.url ?? ''),
  }));
}

// A reply that cannot be shown without an exam choice (or a fresh session) sends the user away.
export function needsExamChoice(reply) {
  const code = Number(reply?.error_code);
  return [-99, -100, -200].includes(code)
    || Number(reply?.need_auth) === 1
    || String(reply?.error_url ?? '').includes(CATEGORY_ROUTE);
}

export const BUILT_IN_ENTRIES = Object.freeze([
  { key: 'wrong', name: '错题', url: 'app://user_questions/wrong_collect?type=2&title=我的错题' },
  { key: 'favorite', name: '收藏', url: 'app://user_questions/wrong_collect?type=1&title=我的收藏' },
]);

function entryKey(item) {
  const name = String(item?.name ?? item?.title ?? '');
  const url = String(item?.url ?? '');
  if (name.includes('收藏') || url.includes('type=1')) return 'favorite';
  if (['笔记', '模拟', '考场'].some((word) => name.includes(word))
    || url.includes('user_notes') || url.includes('simulated_examination')) return null;
  if (name.includes('错') || url.includes('type=2')) return 'wrong';
  return null;
}

// Always the two built-in entries, each taking name and link from the first backend item of its kind.
export function buildQuickEntries(questionTypeList) {
  const supplied = {};
  for (const item of Array.isArray(questionTypeList) ? questionTypeList : []) {
    const key = entryKey(item);
    if (key && !supplied[key]) supplied[key] = item;
  }
  return BUILT_IN_ENTRIES.map((entry) => {
    const item = supplied[entry.key] || {};
    return {
      key: entry.key,
      name: isPresent(item.name) ? String(item.name) : entry.name,
      url: isPresent(item.url) ? String(item.url) : entry.url,
    };
  });
}

export function normaliseExamMenus(menus) {
  return (Array.isArray(menus) ? menus : []).map((menu) => ({
    name: String(firstPresent(menu, ['name', 'title']) ?? '题库练习'),
    desc: typeof menu?.desc === 'string' ? menu.desc : '',
    button_text: String(firstPresent(menu, ['button_text']) ?? '开始练习'),
    url: String(firstPresent(menu, ['url', 'course_detail_url']) ?? ''),
    course_id: String(firstPresent(menu, ['course_id', 'id']) ?? ''),
    list: Array.isArray(menu?.list) ? menu.list : [],
  }));
}

// The link a bank without chapter points opens.
export function examMenuLink(menu) {
  if (menu.url) return menu.url;
  return menu.course_id ? `app://courses/detail?course_id=${menu.course_id}` : '';
}

// What a home reply leads to: show it, leave for the exam choice (its own link, else the
// category screen; a -99/-100 link the request layer follows by itself), or stay with what
// is shown and say why.
export function homeLoadOutcome(reply, examId) {
  if (isSuccess(reply)) return { action: 'show' };
  if (needsExamChoice(reply)) {
    return errorJumpLink(reply) ? { action: 'followed' } : { action: 'leave', url: String(reply?.error_url ?? '') };
  }
  return { action: 'stay', askForExam: !(examId > 0), reason: String(reply?.error_reason ?? '') };
}
