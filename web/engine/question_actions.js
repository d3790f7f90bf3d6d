// What both question sessions (practice and mock exam) do to one question: taking a choice
// or a confirm (refused once answered, or while the session's own rule blocks answering),
// the redo once the session's rules let it through, collect and question-type help.
// Records change through the session's store.
import { isSuccess } from '@/core/envelope';
import { questionsApi } from '@/api/questions';
import { isMatchingQuestion, isOneTapQuestion, isTextQuestion, joinMatchingSlots, toggleLetter } from './question_rules';

export const ACTION_TEXT = Object.freeze({
  alreadyAnswered: '本题已答，不可更改答案',
  alreadySubmitted: '本题已答，不可重复提交',
  answerFirst: '请先作答',
  redoFailed: '重做失败',
  collected: '收藏成功',
  uncollected: '已取消收藏',
  collectFailed: '收藏操作失败',
  typeHelpTitle: '题型说明',
});

// `isAlive()` is false once the screen is gone: late replies then change nothing.
// `submit(record, answer)` takes a finished answer; `answerBlock()` is the text that refuses
// any answer now ('' when answering is open); `collectBusy` an optional { show(), hide() }
// around the collect request.
export function createQuestionActions({ services, store, isAlive, submit, answerBlock = () => '', collectBusy }) {
  const toast = (text) => services.toast(text);
  const questions = questionsApi(services);
  // Acts on the question unless a refusal text says why not, which is then shown.
  function unlessRefused(refusal, act) {
    if (refusal) toast(refusal);
    else act();
  }

  // A one-tap question is answered by the tap; the others collect a pending choice.
  function choose(record, letter, testIndex) {
    if (isOneTapQuestion(record)) {
      submit(record, letter);
    } else if (isMatchingQuestion(record)) {
      const slot = Number(testIndex);
      if (!(slot >= 0)) return;
      const slots = Array.isArray(record.btest_answers) ? [...record.btest_answers] : [];
      slots[slot] = letter;
      store.setQuestion(record, undefined, undefined, { btest_answers: Array.from(slots, (value) => value ?? '') });
    } else {
      store.setQuestion(record, toggleLetter(record.select_user_answer, letter));
    }
  }

  function confirm(record) {
    const answer = isMatchingQuestion(record) ? joinMatchingSlots(record.btest_answers) : String(record.select_user_answer || '');
    if (!answer) toast(ACTION_TEXT.answerFirst);
    else submit(record, answer);
  }

  // An option tap (matching group: `testIndex` is the sub-item).
  function checkAnswer(letter, { questionId, testIndex } = {}) {
    const record = store.findQuestion(questionId);
    if (!record || !letter) return;
    unlessRefused(record.user_answer ? ACTION_TEXT.alreadyAnswered : answerBlock(), () => choose(record, letter, testIndex));
  }

  // "确认回答".
  function answerQuestion(questionId) {
    const record = store.findQuestion(questionId);
    if (!record) return;
    unlessRefused(answerBlock() || (record.user_answer ? ACTION_TEXT.alreadySubmitted : ''), () => confirm(record));
  }

  // `params`: the session's parameters for the request, without a position.
  async function redo(record, params, doneText) {
    const reply = (await questions.reset({ record, params, paramData: store.latestParamData(), text: isTextQuestion(record) }))?.data;
    if (!isAlive()) return;
    if (!isSuccess(reply)) {
      toast(reply?.error_reason || ACTION_TEXT.redoFailed);
      return;
    }
    services.withdrawAnswers(record.id);
    store.patchQuestionById(record.id, { user_answer: '', select_user_answer: '', btest_answers: [] });
    toast(doneText);
  }

  async function toggleCollect(questionId) {
    const record = store.findQuestion(questionId);
    if (!record) return;
    const isAdd = Number(record.is_collect) === 1 ? 0 : 1;
    collectBusy?.show();
    let reply;
    try {
      reply = (await questions.collect(record, isAdd, store.latestParamData()))?.data;
    } finally {
      if (isAlive()) collectBusy?.hide();
    }
    if (!isAlive()) return;
    if (!isSuccess(reply)) {
      toast(reply?.error_reason || ACTION_TEXT.collectFailed);
      return;
    }
    store.patchQuestionById(record.id, { is_collect: isAdd });
    toast(isAdd ? ACTION_TEXT.collected : ACTION_TEXT.uncollected);
  }

  async function questionTypeDescription(questionId) {
    const record = store.findQuestion(questionId);
    if (!record) return;
    const reply = (await questions.styleHelp(record))?.data;
    if (!isAlive() || !isSuccess(reply)) return;
    services.openAlert({ title: ACTION_TEXT.typeHelpTitle, message: String(reply.style_explains ?? '') });
  }

  return { checkAnswer, answerQuestion, redo, toggleCollect, questionTypeDescription };
}
