// The words of an HTML text for copying and for passages shown as text: tags removed, the
// common entities decoded, white space collapsed. Without imports, so tests use it as it is.
export function plainText(value) {
  return (value === undefined || value === null ? '' : String(value))
    .replace(/<[^>]*>/g, ' ')
    .replace(/&nbsp;/g, ' ')
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&amp;/g, '&')
    .replace(/\s+/g, ' ')
    .trim();
}
