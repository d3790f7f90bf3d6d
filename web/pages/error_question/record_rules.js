// Rules of the record screen (wrong questions, favourites, notes by category).
import { decodeParam } from '@/core/url';

export const RECORD_KINDS = Object.freeze({ favourites: 1, wrong: 2, notes: 3 });
const DEFAULT_TITLES = { 1: '收藏', 2: '错题', 3: '笔记' };

export function recordKind(query = {}) {
  const kind = Number.parseInt(decodeParam(query.type), 10);
  return DEFAULT_TITLES[kind] ? kind : RECORD_KINDS.wrong;
}

export function recordTitle(query = {}, kind = recordKind(query)) {
  return decodeParam(query.title).trim() || DEFAULT_TITLES[kind];
}

// "name (done/total)"; notes count only their total.
export function collectionLabel(collection, kind) {
  const { name = '', do_num: done = 0, total_num: total = 0 } = collection || {};
  return kind === RECORD_KINDS.notes ? `${name} (${total})` : `${name} (${done}/${total})`;
}

// The menu request: the route query, plus the active tab's course type when it has one.
export function menuParams(query, tab) {
  return tab?.course_type ? { ...query, course_type: tab.course_type } : { ...query };
}

// Today's and yesterday's collections, each when present.
export const recentCollections = (menu) => [menu?.today_list, menu?.yesterday_list].filter((c) => c && typeof c === 'object');
