// Question-bank records of "home/exam_menu_v6" and what the screen does with a reply.
import { isSuccess, errorJumpLink } from '@/core/envelope';
import { CATEGORY_ROUTE } from '../category/switch_rules';

const present = (value) => value !== undefined && value !== null && value !== '';
const firstPresent = (item, names) => names.map((name) => item[name]).find(present);

function doneAndTotal(item) {
  const totalValue = ['total_num', 'question_num', 'all_num'].map((name) => item[name])
    .find((value) => present(value) && Number(value) !== 0);
  const total = Number(totalValue ?? 0);
  const done = Number(item.do_num);
  return { done: Number.isFinite(done) ? done : 0, total: Number.isFinite(total) ? total : 0 };
}

function descOf(item) {
  if (typeof item.desc === 'string' && item.desc.trim()) return item.desc;
  const { done, total } = doneAndTotal(item);
  return total > 0 ? `已做: ${done}/${total}` : '开始练习';
}

export function normalizeExamMenu(item) {
  const record = {
    name: firstPresent(item, ['name', 'title']) ?? '题库练习',
    desc: descOf(item),
    button_text: firstPresent(item, ['button_text']) ?? '开始练习',
    url: firstPresent(item, ['url', 'course_detail_url']) ?? '',
    course_id: firstPresent(item, ['course_id', 'id']) ?? '',
  };
  if ('list' in item) record.list = item.list;
  return record;
}

// Link of a card without chapter points: its own url, else the course detail of its course id.
export function recordLink(record) {
  if (record.url) return record.url;
  return present(record.course_id) ? `app://courses/detail?course_id=${record.course_id}` : '';
}

const REDIRECT_CODES = new Set([-99, -100, -200]);

// One of: show records (with the return overlay when none), redirect (or nothing, when the
// request layer follows the -99/-100 link itself), or refusal.
export function examMenuOutcome(reply) {
  const data = reply && typeof reply === 'object' ? reply : {};
  const code = Number(data.error_code);
  if (isSuccess(reply)) {
    const records = (Array.isArray(data.exam_menus) ? data.exam_menus : [])
      .filter((item) => item && typeof item === 'object').map(normalizeExamMenu);
    return { kind: 'records', records, overlay: records.length === 0 };
  }
  const errorUrl = typeof data.error_url === 'string' ? data.error_url : '';
  if (REDIRECT_CODES.has(code) || errorUrl.includes(CATEGORY_ROUTE)) {
    if (errorJumpLink(data)) return { kind: 'followed' };
    return errorUrl ? { kind: 'redirect', link: errorUrl } : { kind: 'relaunch', route: CATEGORY_ROUTE };
  }
  return { kind: 'refused', records: [], overlay: true, message: data.error_reason || '题库加载失败' };
}
