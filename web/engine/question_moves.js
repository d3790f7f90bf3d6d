// Moving through the loaded questions of a session: the current question, the user's moves
// and the one pending auto-next move, which any move of the user cancels (a late auto-next
// after a user's move would skip a question).
export const AUTO_NEXT_DELAY_MS = 300;

// `beforeShow(index)` runs before a question is shown (-1: none is left); `pastEnd()` moves
// on from the last loaded question; `reloadBefore(firstIndex)` loads the questions before
// the first loaded one.
export function createQuestionMoves({ state, set, records, timers, beforeShow, pastEnd, reloadBefore }) {
  let pending = null;

  function cancelAutoNext() {
    if (pending !== null) timers.clearTimeout(pending);
    pending = null;
  }

  function scheduleAutoNext() {
    cancelAutoNext();
    pending = timers.setTimeout(() => {
      pending = null;
      advance();
    }, AUTO_NEXT_DELAY_MS);
  }

  function showQuestion(index) {
    const list = records();
    if (!list.length) {
      beforeShow?.(-1);
      set({ current_index: 0, current_question_index: 0, questions_current: null, is_pull_last: false });
      return;
    }
    const i = Math.min(Math.max(0, Math.trunc(Number(index)) || 0), list.length - 1);
    beforeShow?.(i);
    const position = Number(list[i].index) + 1;
    set({
      current_index: i,
      current_question_index: position > 0 ? position : i + 1,
      questions_current: list[i],
      is_pull_last: i === list.length - 1,
    });
  }

  function setCurrent(index) {
    cancelAutoNext();
    showQuestion(index);
  }

  function advance() {
    const list = records();
    if (!list.length) return Promise.resolve();
    if (state.current_index < list.length - 1) {
      showQuestion(state.current_index + 1);
      return Promise.resolve();
    }
    return pastEnd();
  }

  function next() {
    cancelAutoNext();
    return advance();
  }

  function prev() {
    cancelAutoNext();
    const list = records();
    if (!list.length) return Promise.resolve();
    if (state.current_index > 0) {
      showQuestion(state.current_index - 1);
      return Promise.resolve();
    }
    const firstIndex = Number(list[0].index);
    return firstIndex > 0 ? reloadBefore(firstIndex) : Promise.resolve();
  }

  return {
    cancelAutoNext, scheduleAutoNext, showQuestion, setCurrent, next, prev,
    get autoNextPending() { return pending !== null; },
  };
}
