// The one state of a question session, which the session changes and the screen reads as it
// is. A loaded record is a frozen snapshot: a change puts a new record in its place in the
// window's list (and as the current question), so a screen that draws one slide per record
// redraws only the slides whose records changed, and a reactive wrapper around the state
// leaves the records untracked (Vue's reactive() keeps a frozen object as it is), however
// many are loaded.
import { normalizeQuestionRecord, sameQuestionId } from './question_records';

// What both sessions ask for and say while a window loads.
export const WINDOW_TEXT = Object.freeze({ loading: '加载中...', loadFailed: '加载失败' });

// The state every question session starts with; each adds its own fields.
export function initialQuestionState() {
  return {
    params: {},
    questions_data: {},
    questions_current: null,
    current_index: 0,
    current_question_index: 0,
    is_get_question: false,
    is_pull_last: false,
    show_card: true,
    light_model: false,
    auto_next: true,
    font_model: 1,
  };
}

// `reactiveState(initial)` gives the object the session works on from then on: a screen hands
// in its framework's way of making it observable; without one it stays a plain object.
export function createQuestionStore(initial, reactiveState = (state) => state) {
  const state = reactiveState(initial);
  const records = () => (Array.isArray(state.questions_data.chapter_questions) ? state.questions_data.chapter_questions : []);

  function set(patch) {
    Object.assign(state, patch);
  }

  // A loaded window's reply becomes `questions_data`: its records normalised, after the loaded
  // ones when appended. Returns the new list.
  function takeWindow(reply, append) {
    const fresh = (Array.isArray(reply.chapter_questions) ? reply.chapter_questions : [])
      .map((raw) => Object.freeze(normalizeQuestionRecord(raw)));
    set({ questions_data: { ...reply, chapter_questions: append ? [...records(), ...fresh] : fresh } });
    return records();
  }

  // The newest window's token, else the one the screen was opened with.
  const latestParamData = () => state.questions_data.param_data ?? state.params.param_data;

  function findQuestion(id) {
    if (id !== undefined && id !== null && id !== '') {
      const found = records().find((record) => sameQuestionId(record.id, id));
      if (found) return found;
    }
    return state.questions_current;
  }

  function replaceRecords(matches, change) {
    const list = records();
    list.forEach((record, i) => {
      if (!matches(record)) return;
      list[i] = Object.freeze({ ...record, ...change(record) });
      if (i === state.current_index) state.questions_current = list[i];
    });
  }

  // Applies to every loaded record of the same position (a window may repeat one).
  function setQuestion(record, selection, answer, extra = {}) {
    if (!record) return;
    const change = { ...extra };
    if (selection !== undefined && selection !== null) change.select_user_answer = selection;
    if (answer !== undefined && answer !== null) change.user_answer = answer;
    replaceRecords((candidate) => String(candidate.index) === String(record.index)
      && (record.index !== undefined || sameQuestionId(candidate.id, record.id)), () => change);
  }

  function patchQuestionById(id, fields) {
    replaceRecords((record) => sameQuestionId(record.id, id), () => ({ ...fields }));
  }

  return { state, set, takeWindow, records, latestParamData, findQuestion, setQuestion, patchQuestionById };
}
