import { decodeParam } from '@/core/url';

// Account choice: the request parameters from the page query, the rows of the list
// answer, and where a successful choice leads.
export const HOME_LINK = 'app://home';

const text = (value) => (value === undefined || value === null ? '' : String(value).trim());

// The follow-up address stays on the client; empty parameters are never sent.
export function accountRequestFrom(query) {
  const params = {};
  let followUp = '';
  for (const [name, value] of Object.entries(query || {})) {
    if (name === 'error_url') followUp = text(decodeParam(text(value)));
    else if (value !== undefined && value !== null && value !== '') params[name] = value;
  }
  return { params, followUp };
}

export function accountRows(answer) {
  const nonEmptyList = (value) => Array.isArray(value) && value.length > 0;
  const list = nonEmptyList(answer?.users) ? answer.users : (nonEmptyList(answer?.data?.users) ? answer.data.users : []);
  return list
    .filter((user) => user && typeof user === 'object')
    .map((user) => ({ uid: text(user.uid), avatar_small_url: text(user.avatar_small_url) }))
    .filter((row) => row.uid !== '');
}

export function choiceOutcome(answer, followUp) {
  const data = answer?.data && typeof answer.data === 'object' ? answer.data : {};
  const sid = text(answer?.sid) || text(data.sid);
  const link = [answer?.error_url, data.error_url, followUp, HOME_LINK].map(text).find(Boolean);
  return { sid, link };
}
