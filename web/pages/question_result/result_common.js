// What the result and exam screens share: the full-marks line and what a backend button does.

export const RESTART_LINK = 'restart';
export const SHARE_LINK = 'share';

const isBlank = (value) => value === undefined || value === null || String(value).trim() === '';

// A pass mark of 0 or none at all is not shown.
export function hasPassMark(passScores) {
  return !isBlank(passScores) && Number(passScores) > 0;
}

export function fullMarksLine(totalScores, passScores) {
  const pass = hasPassMark(passScores) ? ` / 及格线：${passScores}分` : '';
  return `总分：${totalScores ?? ''}分${pass}`;
}

// Buttons named by the backend; one without a text is left out.
export function backendButtons(pairs) {
  return pairs
    .filter(([text]) => !isBlank(text))
    .map(([text, url]) => ({ text: String(text), url: isBlank(url) ? '' : String(url) }));
}

export const asCount = (value) => {
  const number = Number(value);
  return Number.isFinite(number) ? number : 0;
};
