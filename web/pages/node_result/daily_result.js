// The daily-exercise result's rules: title, colour of the rate, the comparison with the
// previous exercise, and the address of the analysis page.

// The backend writes −1 when there was no earlier exercise.
export const hasPreviousRate = (last) => Number(last) >= 0;

export function dailyTitle(isHighStandard) {
  return isHighStandard ? '太棒了～' : '真可惜～';
}

// A first exercise counts as a rise: its last rate is −1.
export function rateRose(current, last) {
  return Number(current) > Number(last);
}

// null without a previous rate; else the form and its two figures in the order they show.
export function comparisonOf(current, last) {
  if (!hasPreviousRate(last)) return null;
  const now = { label: '当前正确率', rate: Number(current) };
  const before = { label: '上次正确率', rate: Number(last) };
  if (now.rate > before.rate) return { form: 'rose', items: [now, before] };
  if (now.rate < before.rate) return { form: 'fell', items: [before, now] };
  return { form: 'equal', items: [now, before] };
}

// The analysis lives on the backend's web pages: its app link becomes a "touch/" page
// under the configured domain, with the client's code, session and layout flag.
export function analysisAddress({ domain, analysisUrl, code, sid, highVersion }) {
  const page = String(analysisUrl ?? '').replaceAll('app://', 'touch/');
  const joiner = page.includes('?') ? '&' : '?';
  return `${domain}${page}${joiner}code=${code}&sid=${sid}&is_high_version=${highVersion ? 1 : 0}`;
}
