import { decodeParam } from '@/core/url';

// Account choice: the request parameters from the page query, the rows of the list
// reply, and where a successful choice leads.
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

export function accountRows(reply) {
  const nonEmptyList = (value) => Array.isArray(value) && value.length > 0;
  const list = nonEmptyList(reply?.users) ? reply.users : (nonEmptyList(reply?.data?.users) ? reply.data.users : []);
  return list
    .filter((user) => user && typeof user === 'object')
    .map((user) => ({ uid: text(user.uid), avatar_small_url: text(user.avatar_small_url) }))
    .filter((row) => row.uid !== '');
}

export function choiceOutcome(reply, followUp) {
  const data = reply?.data && typeof reply.data === 'object' ? reply.data : {};
  const sid = text(reply?.sid) || text(data.sid);
  const link = [reply?.error_url, data.error_url, followUp, HOME_LINK].map(text).find(Boolean);
  return { sid, link };
}
