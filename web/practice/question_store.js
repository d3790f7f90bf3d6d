// The loaded records of a question screen's session, kept in its state and changed only
// through here, so that every change is published as exactly the slides it touches.
import { sameQuestionId } from './question_records';

export function createQuestionStore(state, setData) {
  const records = () => (Array.isArray(state.questions_data.chapter_questions) ? state.questions_data.chapter_questions : []);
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
    if (Object.keys(patch).length) setData(patch);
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

  return { records, latestParamData, findQuestion, setQuestion, patchQuestionById };
}
