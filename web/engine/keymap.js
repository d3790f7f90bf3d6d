// Desktop keys of the practice screens. Letters and digits choose among the options that can
// be chosen right now; C and F open the card and collect when no option of that letter can be
// chosen (Shift+C and Shift+F always do). Keys typed into a text box belong to the text box.
const OPTION_LETTERS = 'ABCDEFGH';
const NON_TEXT_INPUTS = new Set(['button', 'checkbox', 'radio', 'range', 'reset', 'submit', 'color', 'file', 'image']);

export function isTextBox(target) {
  if (!target || typeof target !== 'object') return false;
  if (target.isContentEditable) return true;
  const tag = String(target.tagName || '').toLowerCase();
  if (tag === 'textarea' || tag === 'select') return true;
  return tag === 'input' && !NON_TEXT_INPUTS.has(String(target.type || 'text').toLowerCase());
}

const isActivatable = (target) => ['button', 'a'].includes(String(target?.tagName || '').toLowerCase());

function optionLetterOf(key) {
  if (/^[1-8]$/.test(key)) return OPTION_LETTERS[Number(key) - 1];
  const upper = key.length === 1 ? key.toUpperCase() : '';
  return upper && OPTION_LETTERS.includes(upper) ? upper : '';
}

// context: { letters: the option letters that can be chosen now ([] when answering is closed),
// matchingSubItem: the focused sub-item of a matching group or -1, popupOpen }.
export function practiceKeyAction(event, context = {}) {
  // A key that a focused control already took (Enter or Space on an option) is its own.
  if (!event || event.defaultPrevented || event.ctrlKey || event.altKey || event.metaKey || isTextBox(event.target)) return null;
  const { key } = event;
  if (key === 'Escape') return context.popupOpen ? { type: 'close' } : null;
  if (context.popupOpen) return null;
  if (key === 'ArrowLeft') return { type: 'prev' };
  if (key === 'ArrowRight') return { type: 'next' };
  if (event.repeat) return null;
  if (key === '?') return { type: 'help' };
  if (key === 'Enter') return isActivatable(event.target) ? null : { type: 'confirm' };
  const letters = Array.isArray(context.letters) ? context.letters : [];
  const letter = optionLetterOf(String(key || ''));
  if (letter && !event.shiftKey && letters.includes(letter)) {
    const subItem = Number(context.matchingSubItem);
    return subItem >= 0 ? { type: 'option', letter, testIndex: subItem } : { type: 'option', letter };
  }
  const lower = String(key || '').toLowerCase();
  if (lower === 'c') return { type: 'card' };
  if (lower === 'f') return { type: 'collect' };
  return null;
}
