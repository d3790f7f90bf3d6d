// Wire encodings of a payload: query string (GET kinds), form body and JSON body.

function queryValue(value) {
  if (value === undefined || value === null) return '';
  if (Array.isArray(value)) return value.join(',');
  if (typeof value === 'object') return JSON.stringify(value);
  return String(value);
}

function formValue(value) {
  if (value === undefined) return 'undefined';
  if (Array.isArray(value)) return value.join(',');
  if (value !== null && typeof value === 'object') return JSON.stringify(value);
  return String(value);
}

const pairs = (payload, toText) => Object.keys(payload)
  .map((name) => `${encodeURIComponent(name)}=${encodeURIComponent(toText(payload[name]))}`)
  .join('&');

export function encodeQuery(payload) {
  return pairs(payload, queryValue);
}

export function appendQuery(url, payload) {
  const query = encodeQuery(payload);
  if (!query) return url;
  return `${url}${url.includes('?') ? '&' : '?'}${query}`;
}

export function encodeForm(payload) {
  return pairs(payload, formValue);
}

export function encodeJson(payload) {
  return JSON.stringify(payload);
}
