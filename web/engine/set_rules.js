// Rules about the question set as a whole: where a load opens, when a summary interrupts,
// when the set is done and where leaving it leads.
import { buildUrl, parseUrl } from '@/core/url';

// The practice screen still takes the token rule from here; its home is the api.

export const DAILY_METHOD = 'daily_exercise_questions';
export const USER_QUESTIONS_METHOD = 'user_questions';
export const EXPLAIN_EXAM_MODE = 5;
export const EXPLAIN_PAGE_TYPE = 7;
export const SUMMARY_EVERY = 10;
export const EXPLAIN_FORCED_PARAMS = Object.freeze({ exam_mode: EXPLAIN_EXAM_MODE, no_skip_next: 1 });

const isAbsent = (value) => value === undefined || value === null;
const firstPresent = (...values) => values.find((value) => !isAbsent(value) && value !== '');

// The backend names the last answered position; unless told not to, the user continues
// after it, but never past the loaded window.
export function openingWindowIndex(records, answerPosition, noSkipNext) {
  const list = Array.isArray(records) ? records : [];
  const position = Number(answerPosition);
  if (!(position > 0)) return 0;
  const found = list.findIndex((record) => Number(record?.index) === position - 1);
  if (found < 0) return 0;
  const skip = (Number(noSkipNext) || 0) === 0;
  return skip && found < list.length - 1 ? found + 1 : found;
}

// Whether the set stops for a summary every SUMMARY_EVERY questions: the set's flag, else the
// question's, on when neither says.
export function showsNodeSummaries(questionsData, record) {
  const flag = firstPresent(questionsData?.is_show_node, questionsData?.isShowNode,
    record?.is_show_node, record?.isShowNode) ?? 1;
  return Number(flag) === 1;
}

// `position` is the one-based position of the question the user is leaving.
export function isSummaryDue({ method, questionsData = {}, record = {}, position }) {
  if (method === DAILY_METHOD || !showsNodeSummaries(questionsData, record)) return false;
  const p = Number(position);
  const total = Number(questionsData.total_entries) || 0;
  return p > 0 && p % SUMMARY_EVERY === 0 && !(total > 0 && p >= total);
}

export function isSetFinished({ method, position, totalEntries }) {
  if (method === DAILY_METHOD) return true;
  const total = Number(totalEntries);
  return Number.isFinite(total) && Number(position) >= total;
}

// The set's own link decides where to go; its query wins over the session's parameters.
export function leaveTarget(url, params, paramData, { close = false } = {}) {
  if (typeof url !== 'string' || !url.trim()) return '';
  const { path, params: linkQuery } = parseUrl(url.trim());
  const query = {};
  for (const [name, value] of Object.entries(params || {})) if (!isAbsent(value)) query[name] = value;
  if (!isAbsent(paramData)) query.param_data = paramData;
  if (close) query.close = 1;
  Object.assign(query, linkQuery);
  return buildUrl(path, query);
}

export function pageTypeOf(params = {}) {
  if (params.method === USER_QUESTIONS_METHOD) return Number(params.type);
  if (Number(params.exam_mode) === EXPLAIN_EXAM_MODE) return EXPLAIN_PAGE_TYPE;
  return 0;
}

export function examStyleOf(params = {}) {
  if (params.method === DAILY_METHOD) return 'daily';
  if (Number(params.exam_mode) === EXPLAIN_EXAM_MODE) return 'explain';
  return 'vip';
}

export function showsReadingToggle(params = {}) {
  const pageType = pageTypeOf(params);
  return pageType !== EXPLAIN_PAGE_TYPE && !(pageType < 0);
}
