// What the four list screens share: the title from the query, and one load that hands
// the whole query to the backend and keeps the answer only when it passes the screen's test.
import { setNavigationBarTitle } from '@/runtime';
import { postApiRequest } from '@/core/request';
import { decodeParam } from '../webview/address';

export function titleFrom(query, name) {
  const title = decodeParam(query?.[name]).trim();
  return title || '课程';
}

export function showTitle(query, name) {
  setNavigationBarTitle({ title: titleFrom(query, name) }).catch(() => {});
}

const isEnvelope = (answer) => answer !== null && typeof answer === 'object';

// The course lists accept 0 as number or text; the chapter lists only the number.
export const zeroCode = (answer) => isEnvelope(answer) && answer.error_code !== '' && answer.error_code !== null
  && Number(answer.error_code) === 0;
export const numberZeroCode = (answer) => isEnvelope(answer) && answer.error_code === 0;

export async function fetchList(endpoint, query, accepts) {
  const res = await postApiRequest(endpoint, { ...query });
  return accepts(res.data) ? res.data : null;
}

export const listOf = (value) => (Array.isArray(value) ? value : []);
