// The state of a question screen's session, published through the screen's `setData`; the
// loaded records in it change only through here, so that every change is published as
// exactly the slides it touches.
// Nothing published is ever changed afterwards: a changed record goes out as a new object,
// and the first change to a window's list moves the session onto its own copy of that list,
// so the screen's list only changes through the patches it is sent.
import { normalizeQuestionRecord, sameQuestionId } from './question_records';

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

export function createQuestionStore(state, setData) {
  const records = () => (Array.isArray(state.questions_data.chapter_questions) ? state.questions_data.chapter_questions : []);
  // Lists taken out of what was published: the only ones changed in place.
  const ownLists = new WeakSet();

  function ownRecords() {
    const list = records();
    if (ownLists.has(list)) return list;
    const own = list.slice();
    ownLists.add(own);
    state.questions_data = { ...state.questions_data, chapter_questions: own };
    return own;
  }
  // Any other change of the session's state: kept, then published as it is.
  function set(patch) {
    Object.assign(state, patch);
    setData({ ...patch });
  }

  // A loaded window's reply becomes `questions_data`: its records normalised, after the loaded
  // ones when appended. Returns the new list.
  function takeWindow(reply, append) {
    const fresh = (Array.isArray(reply.chapter_questions) ? reply.chapter_questions : []).map(normalizeQuestionRecord);
    const list = append ? [...records(), ...fresh] : fresh;
    set({ questions_data: { ...reply, chapter_questions: list } });
    return list;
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
    if (!records().some(matches)) return;
    const list = ownRecords();
    const patch = {};
    list.forEach((record, i) => {
      if (!matches(record)) return;
      list[i] = { ...record, ...change(record) };
      patch[`questions_data.chapter_questions[${i}]`] = list[i];
      if (i === state.current_index) {
        state.questions_current = list[i];
        patch.questions_current = list[i];
      }
    });
    setData(patch);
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

  return { set, takeWindow, records, latestParamData, findQuestion, setQuestion, patchQuestionById };
}
