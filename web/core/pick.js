// Backend fields are read through alias lists (snake_case before camelCase): the first
// candidate present and non-empty wins. Absent, null, an empty text and an empty list are
// passed over, so an empty first alias never hides a filled second one.
export function isFilled(value) {
  return value !== undefined && value !== null && value !== '' && !(Array.isArray(value) && value.length === 0);
}

export function pick(source, names, fallback) {
  for (const name of names) {
    const value = source?.[name];
    if (isFilled(value)) return value;
  }
  return fallback;
}
