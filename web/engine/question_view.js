// What one question shows: displayed answer, option states, markers, analysis and buttons.
// A view is { readingMode, verdicts }; the mock exam passes verdicts: false and gets the
// user's choices only, without right/wrong colours, markers or analysis.
import { isMatchingQuestion, isOneTapQuestion, isTextQuestion, joinMatchingSlots, matchingItems } from './question_rules';

export const NOT_ANSWERED_TEXT = '您未作答';
export const TEXT_PLACEHOLDER = '请输入内容';
export const READING_PLACEHOLDER = '背题模式下显示答案';

const DEFAULT_VIEW = Object.freeze({ readingMode: false, verdicts: true });
const viewOf = (view) => ({ ...DEFAULT_VIEW, ...view });
const text = (value) => (value === undefined || value === null ? '' : String(value));
const hasLetter = (value, letter) => Boolean(letter) && text(value).includes(letter);

export function getDisplayUserAnswer(record, view) {
  const { readingMode, verdicts } = viewOf(view);
  const own = text(record?.user_answer);
  if (own || !readingMode || !verdicts) return own;
  return text(record?.answer);
}

export function shouldShowAnalysis(record, view) {
  return viewOf(view).verdicts && getDisplayUserAnswer(record, view) !== '';
}

export function optionStateClass(record, letter, view) {
  if (!viewOf(view).verdicts) {
    return hasLetter(record?.user_answer || record?.select_user_answer, letter) ? 'active' : '';
  }
  const shown = getDisplayUserAnswer(record, view);
  if (!shown) return hasLetter(record?.select_user_answer, letter) ? 'active' : '';
  if (hasLetter(record?.answer, letter)) return 'active';
  return hasLetter(shown, letter) ? 'error_active' : '';
}

export function optionIndicatorType(record, letter, view) {
  if (!viewOf(view).verdicts) return '';
  const correct = text(record?.answer);
  const shown = getDisplayUserAnswer(record, view);
  if (!correct || !shown) return '';
  const chosen = hasLetter(shown, letter);
  if (correct === shown) return chosen ? 'right' : '';
  const right = hasLetter(correct, letter);
  if (chosen) return right ? 'right' : 'error';
  return right && correct.length > 1 ? 'lou' : '';
}

// The user's choices per sub-item. A submitted answer leaves out sub-items without a choice,
// so while the slots it was made from are at hand they tell which sub-item holds which letter.
function chosenPerSubItem(record) {
  const slots = Array.isArray(record?.btest_answers) ? record.btest_answers.map(text) : [];
  const own = text(record?.user_answer);
  if (own && slots.length && joinMatchingSlots(slots) === own) return slots;
  return matchingItems(own || record?.answer);
}

// Whether an option shows as chosen: the answer on screen (the right one while reading), else
// the choice still being made.
export function optionChosen(record, letter, view) {
  const shown = viewOf(view).verdicts ? getDisplayUserAnswer(record, view) : text(record?.user_answer);
  return hasLetter(shown || record?.select_user_answer, letter);
}

export function btestOptionStateClass(record, subIndex, letter, view) {
  const { readingMode, verdicts } = viewOf(view);
  const answered = text(record?.user_answer) !== '';
  if (!answered && !readingMode) {
    const slots = Array.isArray(record?.btest_answers) ? record.btest_answers : [];
    return slots[subIndex] === letter ? 'mutiActive' : '';
  }
  const mine = chosenPerSubItem(record);
  if (!verdicts) return mine[subIndex] === letter ? 'mutiActive' : '';
  const correct = matchingItems(record?.answer);
  if (correct[subIndex] === letter) return 'btest-right';
  return mine[subIndex] === letter && mine[subIndex] !== correct[subIndex] ? 'btest-wrong' : '';
}

export function analysisUserAnswerText(record) {
  return text(record?.user_answer) || NOT_ANSWERED_TEXT;
}

export function showRedoForQuestion(record, view) {
  return !viewOf(view).readingMode && shouldShowAnalysis(record, view);
}

export function textAnswerLength(record) {
  return (text(record?.select_user_answer) || text(record?.user_answer)).length;
}

const isOpenForAnswer = (record, view) => !viewOf(view).readingMode && text(record?.user_answer) === '';

export function canSubmitTextAnswer(record, view) {
  return isOpenForAnswer(record, view) && text(record?.select_user_answer) !== '';
}

export function showConfirmButton(record, view) {
  return isOpenForAnswer(record, view) && !isOneTapQuestion(record);
}

export function canConfirmChoice(record, view) {
  return isOpenForAnswer(record, view) && text(record?.select_user_answer) !== '';
}

export function canConfirmMatching(record, view) {
  if (!isOpenForAnswer(record, view) || !isMatchingQuestion(record)) return false;
  const items = Array.isArray(record.test_items) ? record.test_items : [];
  const slots = Array.isArray(record.btest_answers) ? record.btest_answers : [];
  return items.length > 0 && items.every((_, i) => text(slots[i]) !== '');
}

export function textAnswerPlaceholder(record, view) {
  if (!viewOf(view).readingMode || !isTextQuestion(record)) return TEXT_PLACEHOLDER;
  return text(record?.user_answer) || text(record?.answer) || READING_PLACEHOLDER;
}

const twoDigits = (n) => String(n).padStart(2, '0');

export function formatMediaTime(seconds) {
  const whole = Number.isFinite(Number(seconds)) && Number(seconds) > 0 ? Math.floor(Number(seconds)) : 0;
  return `${twoDigits(Math.floor(whole / 60))}:${twoDigits(whole % 60)}`;
}

export function progressPercent(position, total) {
  const count = Number(total);
  if (!(count > 0)) return 0;
  return Math.min(100, Math.max(0, (Number(position) || 0) / count * 100));
}
