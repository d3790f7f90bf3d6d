// Collapses query values that a link repeated ("5,5" or ["5", "5"]) into the one value.

const trimmedTexts = (list) => list.map((item) => (item == null ? '' : String(item).trim())).filter(Boolean);
const allEqual = (list) => list.every((item) => item === list[0]);

function normaliseValue(value) {
  if (value === undefined || value === null) return value;
  if (Array.isArray(value)) {
    const texts = trimmedTexts(value);
    if (texts.length > 1 && allEqual(texts)) return texts[0];
    return value.length === 1 ? value[0] : value;
  }
  if (typeof value !== 'string') return value;
  if (/^\s*[{[]/.test(value) || !value.includes(',')) return value;
  const pieces = trimmedTexts(value.split(','));
  return pieces.length > 1 && allEqual(pieces) ? pieces[0] : value;
}

export function normalizePageRouteOptions(options = {}) {
  const result = {};
  for (const [name, value] of Object.entries(options || {})) result[name] = normaliseValue(value);
  return result;
}
