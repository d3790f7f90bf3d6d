// The mock exam's question session: windows of the paper loaded as pages, answering
// without verdicts, the countdown, redo, collect, question-type help, the hand-in check
// and the hand-in. Like the practice session it owns the one state the screen draws, made
// observable by the screen's `reactiveState`, and takes its services (requests, answer
// queue, storage, dialogs, navigation, timers, clock) from the screen. Leaving sends nothing: the backend keeps the
// attempt open. A hand-in first sends the answers still waiting in the queue, so the paper
// is never graded without answers the user gave.
import { examsApi } from '@/api/exams';
import { answerReport, questionsApi } from '@/api/questions';
import { isSuccess } from '@/core/envelope';
import { createLatestRequest } from '@/core/latest_request';
import { createCountdown, ZERO_TEXT } from './countdown';
import { createQuestionActions } from './question_actions';
import { createQuestionStore, initialQuestionState, WINDOW_TEXT } from './question_store';
import { createQuestionMoves } from './question_moves';
import { DAILY_METHOD, openingWindowIndex } from './set_rules';

export const EXAM_TEXT = Object.freeze({
  noQuestions: '暂无试题！',
  redoUnanswered: '本题未作答，无需重做',
  redoDone: '本题已重做',
  handInTitle: '温馨提示',
  handInMessage: (notDone) => `有${notDone}道题没做，确定交卷吗？`,
  handInCancel: '取消',
  handInConfirm: '交卷',
  sendingAnswers: '正在提交答案...',
  answersUnsent: '还有答案未能提交到服务器，请检查网络后再交卷',
});

// Sending the queued answers before a hand-in shows the indicator only when it takes longer.
export const SENDING_INDICATOR_DELAY_MS = 400;

export const MAX_EXAM_TEXT_ANSWER = 500;
const NO_CARD_EXAM_MODE = 4;
const EXAM_SETTINGS = ['font_model', 'light_model', 'auto_next'];

function initialExamState() {
  return {
    ...initialQuestionState(),
    maxLength: MAX_EXAM_TEXT_ANSWER,
    countdownTime: ZERO_TEXT,
    totalSeconds: 0,
  };
}

// The exam's choices are shown without right or wrong.
export const EXAM_VIEW = Object.freeze({ readingMode: false, verdicts: false });

// `reactiveState(state)`: see createQuestionStore.
export function createExamSession(services, { reactiveState } = {}) {
  const timers = {
    setTimeout: services.setTimeout || globalThis.setTimeout.bind(globalThis),
    clearTimeout: services.clearTimeout || globalThis.clearTimeout.bind(globalThis),
  };
  const store = createQuestionStore(initialExamState(), reactiveState);
  const { state, set, takeWindow, records, latestParamData, findQuestion, setQuestion } = store;
  const questions = questionsApi(services);
  const exams = examsApi(services);
  let alive = true;
  let handInBusy = false;
  // Moving back before the loaded page reloads at once and supersedes a page still loading.
  const pageLoads = createLatestRequest();

  // Collect keeps the screen masked while it runs.
  const actions = createQuestionActions({
    services,
    store,
    isAlive: () => alive,
    submit,
    collectBusy: {
      show: () => services.showLoading(WINDOW_TEXT.loading, { mask: true }),
      hide: () => services.hideLoading(),
    },
  });
  const { checkAnswer, answerQuestion, toggleCollect, questionTypeDescription } = actions;
  const countdown = createCountdown({
    now: services.now,
    setInterval: services.setInterval,
    clearInterval: services.clearInterval,
    document: services.document,
  }, (patch) => { if (alive) set(patch); });
  const toast = (text) => services.toast(text);
  const paperParams = () => ({ ...state.params, param_data: latestParamData() });

  const moves = createQuestionMoves({
    state,
    set,
    records,
    timers,
    pastEnd: () => pastLastLoaded(),
    reloadBefore(firstIndex) {
      set({ is_get_question: false });
      return getQuestions({ ...paperParams(), answer_position: firstIndex }, false);
    },
  });
  const { cancelAutoNext, scheduleAutoNext, showQuestion, setCurrent, next, prev } = moves;

  // ---- opening and loading ----
  function open(query) {
    // The route is kept as it comes; every request of the screen asks for pages.
    const params = { ...(query || {}), is_paging: 1 };
    const settings = services.readSettings() || {};
    set({
      params,
      show_card: Number(params.exam_mode) !== NO_CARD_EXAM_MODE,
      ...Object.fromEntries(EXAM_SETTINGS.filter((name) => settings[name] !== undefined).map((name) => [name, settings[name]])),
    });
    return getQuestions(params, false);
  }

  async function getQuestions(params, append) {
    if (!params.method) {
      toast(EXAM_TEXT.noQuestions);
      return;
    }
    if (state.is_get_question) return;
    const current = pageLoads.begin();
    set({ is_get_question: true });
    services.showLoading(WINDOW_TEXT.loading);
    const reply = (await questions.list(params))?.data;
    if (!alive || !current()) return;
    services.hideLoading();
    set({ is_get_question: false });
    if (!isSuccess(reply)) {
      toast(reply?.error_reason || WINDOW_TEXT.loadFailed);
      return;
    }
    const loaded = append ? records().length : 0;
    const chapterQuestions = takeWindow(reply, append);
    showQuestion(append ? loaded : openingWindowIndex(chapterQuestions, reply.answer_position, reply.no_skip_next));
    if (reply.examination_name) services.setTitle(reply.examination_name);
    const remaining = reply.remaining_time_exam;
    if (remaining !== undefined && remaining !== null && remaining !== '' && Number.isFinite(Number(remaining))) {
      countdown.start(Number(remaining));
    }
  }

  // ---- moving past the loaded questions ----
  // The end of the paper asks to hand in, every time; otherwise the next page is added.
  function pastLastLoaded() {
    if (state.is_get_question) return Promise.resolve();
    const record = state.questions_current || {};
    if (Number(record.index) + 1 >= Number(state.questions_data.total_entries)) return checkHandIn();
    const list = records();
    return getQuestions({ ...state.params, answer_position: Number(list[list.length - 1].index) + 2 }, true);
  }

  // A swipe that comes to rest on the last loaded question goes on when it was already shown.
  function swipeSettled(current, byUser) {
    if (!byUser) return Promise.resolve();
    cancelAutoNext();
    const c = Math.max(0, Number(current) || 0);
    if (state.is_pull_last && c === records().length - 1) {
      const { current_page: page, total_page: pages } = state.questions_data;
      if (Number(page) < Number(pages) || state.params.method === DAILY_METHOD) return pastLastLoaded();
      if (Number(page) === Number(pages)) return checkHandIn();
    }
    showQuestion(c);
    return Promise.resolve();
  }

  // ---- answering: recorded, never judged on screen ----
  function submit(record, answer) {
    setQuestion(record, '', answer);
    services.queueAnswer(answerReport(state.params, record, answer, latestParamData()));
    if (state.auto_next) scheduleAutoNext();
  }

  // Keeps at most 500 characters; returns false when the box must be put back to the kept
  // text (cut to the limit, or the question already answered).
  function inputAnswer(text, questionId) {
    const record = findQuestion(questionId);
    if (!record || record.user_answer) return false;
    const value = String(text ?? '');
    setQuestion(record, value.slice(0, state.maxLength));
    return value.length <= state.maxLength;
  }

  // ---- per-question actions ----
  async function resetSingleQuestion(questionId) {
    const record = findQuestion(questionId);
    if (!record) return;
    if (!record.user_answer) {
      toast(EXAM_TEXT.redoUnanswered);
      return;
    }
    const { answer_position: _position, ...params } = state.params;
    await actions.redo(record, params, EXAM_TEXT.redoDone);
  }

  // ---- handing in ----
  // true once no answer waits for the backend; otherwise the user is told and nothing is
  // handed in.
  async function answersDelivered() {
    let shown = false;
    const indicator = timers.setTimeout(() => {
      shown = true;
      services.showLoading(EXAM_TEXT.sendingAnswers, { mask: true });
    }, SENDING_INDICATOR_DELAY_MS);
    let delivered;
    try {
      delivered = await services.flushAnswers();
    } finally {
      timers.clearTimeout(indicator);
      if (shown && alive) services.hideLoading();
    }
    if (!alive) return false;
    if (!delivered) services.openAlert({ title: EXAM_TEXT.handInTitle, message: EXAM_TEXT.answersUnsent });
    return delivered;
  }

  // One check or hand-in at a time, so a double press does not stack two dialogs. The check
  // comes after the queued answers, so that its count of questions not done is right.
  async function checkHandIn() {
    if (handInBusy) return;
    handInBusy = true;
    try {
      if (!(await answersDelivered())) return;
      const reply = (await exams.check(state.params, latestParamData()))?.data;
      if (!alive || !isSuccess(reply)) return;
      const confirmed = await services.confirm({
        title: EXAM_TEXT.handInTitle,
        message: EXAM_TEXT.handInMessage(reply.not_done_num ?? 0),
        cancelText: EXAM_TEXT.handInCancel,
        confirmText: EXAM_TEXT.handInConfirm,
      });
      if (!alive || !confirmed) return;
      await sendHandIn();
    } finally {
      handInBusy = false;
    }
  }

  async function sendHandIn() {
    if (!(await answersDelivered())) return;
    const reply = (await exams.handIn(state.params, latestParamData()))?.data;
    if (!alive || !isSuccess(reply)) return;
    if (reply.url) {
      countdown.stop();
      services.navigate(reply.url, { replace: true });
    } else if (reply.error_reason) {
      toast(reply.error_reason);
    }
  }

  // The card's "交卷并查看结果": handing in at once, without the check.
  async function handIn() {
    if (handInBusy) return;
    handInBusy = true;
    try {
      await sendHandIn();
    } finally {
      handInBusy = false;
    }
  }

  // ---- settings, lifecycle ----
  function applySetting(name, value) {
    if (EXAM_SETTINGS.includes(name)) set({ [name]: value });
  }

  function unload() {
    alive = false;
    cancelAutoNext();
    countdown.stop();
  }

  return {
    state,
    view: () => EXAM_VIEW,
    open,
    getQuestions,
    setCurrent,
    next,
    prev,
    swipeSettled,
    checkAnswer,
    answerQuestion,
    inputAnswer,
    resetSingleQuestion,
    toggleCollect,
    questionTypeDescription,
    checkHandIn,
    handIn,
    applySetting,
    findQuestion,
    unload,
    get autoNextPending() { return moves.autoNextPending; },
  };
}
