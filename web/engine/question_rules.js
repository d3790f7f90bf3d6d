// How each question type is answered and judged. Answering style follows the length of the
// correct answer (one letter: one tap), judging follows the type alone.
export const QUESTION_TYPES = Object.freeze({
  single: 'ATEST',
  judge: 'PDTEST',
  multi: 'XTEST',
  shared: 'A3TEST',
  matching: 'BTEST',
  blank: 'TKTEST',
  essay: 'JDTEST',
});

const ONE_TAP_TYPES = new Set([QUESTION_TYPES.single, QUESTION_TYPES.judge]);
const TOGGLE_TYPES = new Set([QUESTION_TYPES.multi, QUESTION_TYPES.shared]);
const TEXT_TYPES = new Set([QUESTION_TYPES.blank, QUESTION_TYPES.essay]);

const text = (value) => (value === undefined || value === null ? '' : String(value));
const typeOf = (record) => text(record?.style_type);

export const isTextQuestion = (record) => TEXT_TYPES.has(typeOf(record));
export const isMatchingQuestion = (record) => typeOf(record) === QUESTION_TYPES.matching;
export const isChoiceQuestion = (record) => ONE_TAP_TYPES.has(typeOf(record)) || TOGGLE_TYPES.has(typeOf(record));

export function isOneTapQuestion(record) {
  if (!isChoiceQuestion(record)) return false;
  const answer = text(record.answer);
  if (answer.length) return answer.length === 1;
  return ONE_TAP_TYPES.has(typeOf(record));
}

export const isMultiChoiceQuestion = (record) => isChoiceQuestion(record) && !isOneTapQuestion(record);

const sortedLetters = (value) => [...text(value)].sort().join('');

export function toggleLetter(selection, letter) {
  const letters = new Set(text(selection));
  if (letters.has(letter)) letters.delete(letter);
  else letters.add(letter);
  return [...letters].sort().join('');
}

// A matching answer arrives as a list, as "A,B,C" or written together as "ABC".
export function matchingItems(value) {
  if (Array.isArray(value)) return value.map((item) => text(item).trim());
  const raw = text(value);
  if (!raw) return [];
  if (raw.includes(',')) return raw.split(',').map((item) => item.trim());
  return [...raw];
}

// Empty slots are dropped, so later choices move forward.
export function joinMatchingSlots(slots) {
  return (Array.isArray(slots) ? slots : []).map(text).filter(Boolean).join(',');
}

export function isQuestionAnsweredCorrect(record, answer) {
  const given = text(answer);
  const correct = text(record?.answer);
  if (!given || !correct) return false;
  const type = typeOf(record);
  if (TOGGLE_TYPES.has(type)) return sortedLetters(given) === sortedLetters(correct);
  if (type === QUESTION_TYPES.matching) return matchingItems(given).join(',') === matchingItems(correct).join(',');
  return given === correct;
}
