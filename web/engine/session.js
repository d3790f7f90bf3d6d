// The question session shared by chapter training and explanation review: loading windows
// of a set, moving, answering, judging, redo, collect, question-type help, audio and video.
// It owns the one state the screen draws (`session.state`, made observable by the screen's
// `reactiveState`); the services (requests, answer queue, storage, navigation, feedback,
// audio, timers) are passed in so the session runs without a page.
import { isSuccess } from '@/core/envelope';
import { createLatestRequest } from '@/core/latest_request';
import { normalizePageRouteOptions } from '@/core/route_options';
import { answerReport, questionsApi } from '@/api/questions';
import { sharesApi } from '@/api/shares';
import { questionMedia } from './question_records';
import { createQuestionStore, initialQuestionState, WINDOW_TEXT } from './question_store';
import { ACTION_TEXT, createQuestionActions } from './question_actions';
import { AUDIO_IDLE, createQuestionAudio } from './question_audio';
import { createQuestionMoves } from './question_moves';
import { createPromotions, PROMOTIONS_CLOSED } from './promotions';
import { isQuestionAnsweredCorrect } from './question_rules';
import { getDisplayUserAnswer } from './question_view';
import { SETTING_KEYS } from './settings';
import {
  EXPLAIN_FORCED_PARAMS, examStyleOf, isSetFinished, isSummaryDue, leaveTarget, openingWindowIndex, showsReadingToggle,
} from './set_rules';

export const SESSION_TEXT = Object.freeze({
  noQuestions: '暂无试题',
  ...WINDOW_TEXT,
  defaultTitle: '刷题',
  closeFailed: '上报失败',
  alreadyAnswered: ACTION_TEXT.alreadyAnswered,
  alreadySubmitted: ACTION_TEXT.alreadySubmitted,
  readingBlocked: '背题模式下不可作答，请先在设置中关闭',
  answerFirst: ACTION_TEXT.answerFirst,
  redoInReading: '请切换答题模式，再进行重做',
  redoUnanswered: '本题未做答，无需重做',
  redoDone: '本题答案已清除，你可以重新答题',
  redoFailed: ACTION_TEXT.redoFailed,
  collected: ACTION_TEXT.collected,
  uncollected: ACTION_TEXT.uncollected,
  collectFailed: ACTION_TEXT.collectFailed,
  typeHelpTitle: ACTION_TEXT.typeHelpTitle,
  noQuestionVideo: '暂无题目视频',
  noExplainVideo: '暂无视频解析',
});

export const LOGIN_RETURN_ROUTE = '/pages/training_question/index';
export { AUTO_NEXT_DELAY_MS } from './question_moves';
export const MAX_TEXT_ANSWER = 3000;
const TRANSITION_SWIPE_DX = -12;
const DRAG_SWIPE_DX = -25;
const NO_CARD_EXAM_MODE = 4;
const SETTING_NAMES = Object.keys(SETTING_KEYS);

function initialSessionState() {
  return {
    ...initialQuestionState(),
    maxLength: MAX_TEXT_ANSWER,
    is_reading_mode: false,
    node_explain: true,
    exam_style: 'vip',
    show_reading_mode_toggle: true,
    ...AUDIO_IDLE,
    ...PROMOTIONS_CLOSED,
    video_show: false,
    video_url: '',
  };
}

const withoutAnswerPosition = ({ answer_position: _dropped, ...rest }) => rest;

// `reactiveState(state)`: see createQuestionStore.
export function createQuestionSession(services, { explain = false, reactiveState } = {}) {
  const timers = {
    setTimeout: services.setTimeout || globalThis.setTimeout.bind(globalThis),
    clearTimeout: services.clearTimeout || globalThis.clearTimeout.bind(globalThis),
    setInterval: services.setInterval || globalThis.setInterval.bind(globalThis),
    clearInterval: services.clearInterval || globalThis.clearInterval.bind(globalThis),
  };
  const store = createQuestionStore(initialSessionState(), reactiveState);
  const { state, set, takeWindow, records, latestParamData, findQuestion, setQuestion, patchQuestionById } = store;
  const questions = questionsApi(services);
  let alive = true;
  // Loading a window and moving on past the last loaded one: moving back before the window
  // (which reloads at once) supersedes either, so a late reply never lands on the window
  // the user went back to.
  const windowLoads = createLatestRequest();
  let closingWindow = false;
  const swipe = { latch: false, drag: { dx: 0, dy: 0 }, transition: null };
  const actions = createQuestionActions({
    services,
    store,
    isAlive: () => alive,
    submit,
    answerBlock: () => (state.is_reading_mode ? SESSION_TEXT.readingBlocked : ''),
  });
  const { checkAnswer, answerQuestion, toggleCollect, questionTypeDescription } = actions;
  const toast = (text) => services.toast(text);
  const audio = createQuestionAudio({ state, set, createAudio: services.createAudio, timers, toast });
  const promotions = createPromotions({ state, set, shares: sharesApi(services) });

  const view = () => ({ readingMode: Boolean(state.is_reading_mode), verdicts: true });

  const moves = createQuestionMoves({
    state,
    set,
    records,
    timers,
    beforeShow(index) {
      if (index !== state.current_index) audio.stop();
      swipe.latch = false;
    },
    pastEnd: () => getNextQuestions(),
    reloadBefore(firstIndex) {
      const params = { ...state.params, param_data: latestParamData(), answer_position: firstIndex };
      set({ params, is_get_question: false });
      return getQuestions(params, false);
    },
  });
  const { cancelAutoNext, scheduleAutoNext, showQuestion, setCurrent, next, prev } = moves;

  // ---- opening and loading ----
  function applySettings(settings) {
    const patch = {};
    for (const name of SETTING_NAMES) {
      if (settings[name] !== undefined) patch[name] = settings[name];
    }
    if (explain) Object.assign(patch, { is_reading_mode: true, show_reading_mode_toggle: false });
    set(patch);
  }

  function open(query) {
    const params = normalizePageRouteOptions(query || {});
    if (explain) Object.assign(params, EXPLAIN_FORCED_PARAMS);
    if (!services.isLoggedIn()) {
      services.goLogin(LOGIN_RETURN_ROUTE);
      return Promise.resolve();
    }
    set({
      params,
      show_card: Number(params.exam_mode) !== NO_CARD_EXAM_MODE,
      exam_style: examStyleOf(params),
      show_reading_mode_toggle: showsReadingToggle(params),
    });
    applySettings(services.readSettings());
    return getQuestions(params, false);
  }

  async function getQuestions(requested, append) {
    const params = explain ? { ...requested, ...EXPLAIN_FORCED_PARAMS } : { ...requested };
    if (!params.method) {
      toast(SESSION_TEXT.noQuestions);
      return;
    }
    if (state.is_get_question) return;
    const current = windowLoads.begin();
    set({ is_get_question: true });
    // The next window loads under an indicator that leaves the loaded questions usable.
    services.showLoading(SESSION_TEXT.loading, { mask: !append });
    const reply = (await questions.list(params))?.data;
    if (!alive || !current()) return;
    services.hideLoading();
    if (!isSuccess(reply)) {
      set({ is_get_question: false });
      toast(reply?.error_reason || SESSION_TEXT.loadFailed);
      return;
    }
    promotions.open(reply);
    const chapterQuestions = takeWindow(reply, append);
    showQuestion(openingWindowIndex(chapterQuestions, reply.answer_position, reply.no_skip_next));
    services.setTitle(reply.examination_name || SESSION_TEXT.defaultTitle);
    set({ is_get_question: false });
  }

  // ---- leaving the set ----
  function leaveSet(close) {
    const target = leaveTarget(state.questions_data.url, state.params, latestParamData(), { close });
    if (target) services.navigate(target, { replace: true });
  }

  async function getNextQuestions() {
    if (state.is_get_question || closingWindow) return;
    const record = state.questions_current || {};
    const position = state.current_question_index;
    const { method } = state.params;
    if (isSetFinished({ method, position, totalEntries: state.questions_data.total_entries })) {
      leaveSet(false);
      return;
    }
    if (state.node_explain && isSummaryDue({ method, questionsData: state.questions_data, record, position })) {
      leaveSet(true);
      return;
    }
    const last = records().at(-1) || {};
    const current = windowLoads.begin();
    closingWindow = true;
    // Shown from the first request on: on a slow network the move past the end is not silent.
    services.showLoading(SESSION_TEXT.loading, { mask: false });
    let reply;
    try {
      reply = (await questions.closeWindow(withoutAnswerPosition(state.params), last, latestParamData()))?.data;
    } finally {
      closingWindow = false;
    }
    // A load that took over since then owns the indicator.
    if (!alive || !current()) return;
    services.hideLoading();
    if (!isSuccess(reply)) {
      toast(reply?.error_reason || SESSION_TEXT.closeFailed);
      return;
    }
    await getQuestions({ ...state.params, param_data: latestParamData(), answer_position: Number(last.index) + 2 }, true);
  }

  // ---- swiping and dragging past the last loaded question ----
  function isForwardSwipe() {
    const t = swipe.transition;
    if (t && t.dx <= TRANSITION_SWIPE_DX && Math.abs(t.dx) > Math.abs(t.dy)) return true;
    const { dx, dy } = swipe.drag;
    return dx <= DRAG_SWIPE_DX && Math.abs(dx) > Math.abs(dy);
  }

  function pullPastEnd() {
    if (explain || swipe.latch || state.is_get_question || !state.is_pull_last) return;
    if (state.current_index !== records().length - 1 || !isForwardSwipe()) return;
    swipe.latch = true;
    cancelAutoNext();
    set({ is_pull_last: false });
    getNextQuestions();
  }

  const delta = (value) => ({ dx: Number(value?.dx) || 0, dy: Number(value?.dy) || 0 });

  function swipeStart() {
    swipe.latch = false;
    swipe.drag = { dx: 0, dy: 0 };
    swipe.transition = null;
  }

  function swipeMove(value) {
    swipe.drag = delta(value);
    pullPastEnd();
  }

  function swipeTransition(value) {
    swipe.transition = delta(value);
    pullPastEnd();
  }

  function swipeEnd() {
    pullPastEnd();
  }

  function swipeSettled(current, byUser) {
    if (!byUser) return;
    cancelAutoNext();
    const c = Number(current) || 0;
    if (state.is_pull_last && c === records().length - 1) {
      pullPastEnd();
      return;
    }
    showQuestion(c <= 0 ? 0 : c);
  }

  // ---- answering ----
  function postAnswer(record, answer) {
    services.queueAnswer(answerReport(state.params, record, answer, latestParamData()));
  }

  function submit(record, answer) {
    setQuestion(record, '', answer);
    postAnswer(record, answer);
    if (state.auto_next && isQuestionAnsweredCorrect(record, answer)) scheduleAutoNext();
  }

  // Returns false when the text was refused (too long, answered, reading mode), so the screen
  // can put the box back to the stored text.
  function inputAnswer(text, questionId) {
    const record = findQuestion(questionId);
    const value = String(text ?? '');
    if (!record || record.user_answer || state.is_reading_mode || value.length > state.maxLength) return false;
    setQuestion(record, value);
    return true;
  }

  // ---- per-question actions ----
  async function resetSingleQuestion(questionId) {
    const record = findQuestion(questionId);
    if (!record) return;
    if (state.is_reading_mode) {
      toast(SESSION_TEXT.redoInReading);
      return;
    }
    if (!getDisplayUserAnswer(record, view())) {
      toast(SESSION_TEXT.redoUnanswered);
      return;
    }
    await actions.redo(record, withoutAnswerPosition(state.params), SESSION_TEXT.redoDone);
  }

  // ---- question audio ----
  const toggleAudioPlay = (questionId) => audio.toggle(questionMedia(findQuestion(questionId)).audio);

  // ---- video popup ----
  function openVideo(url, missingText) {
    if (!url) {
      toast(missingText);
      return;
    }
    set({ video_show: true, video_url: url });
  }

  const openQuestionVideo = (questionId) => openVideo(questionMedia(findQuestion(questionId)).video, SESSION_TEXT.noQuestionVideo);
  const openVideoExplain = (questionId) => openVideo(questionMedia(findQuestion(questionId)).explainVideo, SESSION_TEXT.noExplainVideo);

  function closeVideo() {
    if (state.video_show || state.video_url) set({ video_show: false, video_url: '' });
  }

  // ---- settings, popups, lifecycle ----
  function applySetting(name, value) {
    if (!SETTING_NAMES.includes(name)) return;
    applySettings({ [name]: value });
  }

  const show = () => promotions.screenShown();

  function unload() {
    alive = false;
    cancelAutoNext();
    audio.stop();
    closeVideo();
  }

  return {
    state,
    view,
    open,
    getQuestions,
    setCurrent,
    next,
    prev,
    getNextQuestions,
    swipeStart,
    swipeMove,
    swipeTransition,
    swipeEnd,
    swipeSettled,
    checkAnswer,
    answerQuestion,
    inputAnswer,
    resetSingleQuestion,
    toggleCollect,
    questionTypeDescription,
    toggleAudioPlay,
    seekAudio: audio.seek,
    openQuestionVideo,
    openVideoExplain,
    closeVideo,
    applySetting,
    closePromotion: promotions.close,
    setQuestion,
    patchQuestionById,
    findQuestion,
    latestParamData,
    show,
    unload,
    get autoNextPending() { return moves.autoNextPending; },
  };
}
