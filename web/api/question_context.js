// What ties a question request to where the question was opened: the chapter or paper
// context ids of its record, and the set's token (`param_data`).
import { isFilled } from '@/core/pick';

// `{ chapter_menu_id, examination_paper_id }`, each only when > 0.
export function contextIds(record) {
  const ids = {};
  for (const field of ['chapter_menu_id', 'examination_paper_id']) {
    if (Number(record?.[field]) > 0) ids[field] = record[field];
  }
  return ids;
}

// A request's parameters with the set's token, when there is one: an absent token is left
// out, never sent as the text "undefined".
export function withToken(params, token) {
  return isFilled(token) ? { ...params, param_data: token } : { ...params };
}
