// Wire encodings of a request's `data` object.

function queryText(value) {
  if (value === undefined || value === null) return '';
  if (Array.isArray(value)) return value.join(',');
  if (typeof value === 'object') return JSON.stringify(value);
  return String(value);
}

function formText(value) {
  if (Array.isArray(value)) return value.join(',');
  if (value !== null && typeof value === 'object') return JSON.stringify(value);
  return String(value);
}

function pairs(data, text) {
  return Object.keys(data)
    .map((name) => `${encodeURIComponent(name)}=${encodeURIComponent(text(data[name]))}`)
    .join('&');
}

// GET: fields appended to the address; a field without a value gets an empty one.
export function appendQuery(url, data) {
  if (!data || typeof data !== 'object') return url;
  const query = pairs(data, queryText);
  if (!query) return url;
  return `${url}${url.includes('?') ? '&' : '?'}${query}`;
}

// Form body: an absent value is sent as the text "undefined", as the backend expects.
export function formBody(data) {
  return pairs(data, formText);
}
