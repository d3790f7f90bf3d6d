// Helpers of the practice browser tests: the sample sets of the substitute backend, the shown
// question, and what the backend recorded.
import assert from 'node:assert/strict';
import { view, waitUntil } from '../stack.mjs';

export const TRAINING = '/pages/training_question/index';
export const EXPLAIN = '/pages/questions_explain/index';

// Chapter sets of the first exam (its questions cycle through a pool whose first seven are
// the seven types in order): 1103 holds 50 questions none done, 1102 holds 40 with 25 done.
export const chapterQuery = (chapter, extra = '') => `method=chapter_questions&course_id=11&chapter_menu_id=${chapter}&exam_mode=1${extra}`;
export const chapterRoute = (chapter, extra = '', route = TRAINING) => `${route}?${chapterQuery(chapter, extra)}`;

// Typed values of the client's storage, as seeded before it starts.
export const typed = (data) => JSON.stringify({ type: typeof data, data });

export const slide = (page) => view(page).locator('.near-slide[data-current]');
export const option = (page, letter) => slide(page).locator(`.option-row[data-letter="${letter}"]`);
export const footerButton = (page, action) => view(page).locator(`.footer-button[data-action="${action}"]`);

// The one-based position the progress line shows.
export const shownPosition = async (page) => Number(await view(page).locator('.header-count b').textContent({ timeout: 15000 }));

export async function atPosition(page, position, timeoutMs = 15000) {
  await waitUntil(`question ${position}`, async () => (await view(page).locator('.header-count b').count())
    && (await shownPosition(page)) === position
    && (await slide(page).getAttribute('data-slide')) !== null, timeoutMs);
  // The shown slide is the one of that position.
  await waitUntil(`the slide of question ${position}`, async () => (await slide(page).locator('.question-title').textContent()).startsWith(`${position}、`), timeoutMs);
}

// The answer line under an answered choice question, white space collapsed.
export const answerLine = async (page) => (await slide(page).locator('.analysis-answer-scroll').textContent()).replace(/\s+/g, '');

export const optionClasses = (page) => slide(page).locator('.option-row').evaluateAll(
  (rows) => Object.fromEntries(rows.map((row) => [row.dataset.letter, [...row.classList].filter((c) => c !== 'option-row').join(' ')])),
);

// Answers recorded by the substitute backend for a chapter set: position → answer.
export async function recordedAnswers(stack, chapter) {
  const reply = await fetch(`${stack.backend.url}/__control/practice/answers?method=chapter_questions&chapter_menu_id=${chapter}`);
  assert.equal(reply.status, 200);
  const { answers } = await reply.json();
  return Object.fromEntries(answers.map((row) => [row.answer_position, row.answer]));
}

// Answers the shown question whatever its type, with a first-option answer: one tap, or
// toggling "A" and confirming, a matching group with "A" for every sub-item, or typed text.
// Returns the answer given.
export async function answerShown(page) {
  const current = slide(page);
  const text = current.locator('textarea');
  if (await text.count()) {
    await text.fill('作答');
    await current.locator('.confirm-answer').click();
    return '作答';
  }
  const cells = current.locator('.matching-item');
  const subItems = await cells.count();
  if (subItems) {
    for (let i = 0; i < subItems; i += 1) await cells.nth(i).locator('.matching-cell[data-letter="A"]').click();
    await current.locator('.confirm-answer').click();
    return Array(subItems).fill('A').join(',');
  }
  await current.locator('.option-row[data-letter="A"]').click();
  if (await current.locator('.confirm-answer').count()) await current.locator('.confirm-answer').click();
  return 'A';
}

// Waits until the screen was replaced by `route` with `marker` in its query, or (while that
// screen is not part of the client) the navigation to it was logged. Returns the address.
export async function leftFor(stack, route, marker) {
  let address = '';
  await waitUntil(`the way to ${route}`, () => {
    const url = decodeURIComponent(stack.page.url());
    const logged = stack.consoleLines.find((line) => line.includes(route) && line.includes(marker));
    address = url.includes(route) && url.includes(marker) ? url : logged || '';
    return address;
  }, 15000);
  return address;
}
