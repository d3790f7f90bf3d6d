// What the exam and practice screens share around their session, called in the screen's setup:
// the session's state `s` (read as it is: the session owns it), the loaded questions, the
// current one and the view the question helpers take; the window's width and layout class;
// the screen's popups and alert; the settings popup's changes; the bar's colour and the
// desktop keys. The result goes as `screen` to the screens' shared frame, question-screen.vue.
// `popups`: the screen's reactive map of its own popups, name → open.
// `overlayOpen()`: an overlay the screen has besides those popups is open (its drawers, the
// session's popups); the keys then leave the slides alone.
import { computed, markRaw, nextTick, onBeforeUnmount, onMounted, reactive, ref, watch } from 'vue';
import { getWindowInfo, setNavigationBarColor } from '@/runtime';
import { WHITE_BAR } from '@/core/registry';
import { isDesktopLayout, windowWidthOf } from '@/core/layout';
import { practiceKeyAction } from '@/engine/keymap';
import { isMatchingQuestion } from '@/engine/question_rules';
import { changeScreenSetting } from '@/engine/screen_settings';

export function useQuestionScreen(session, { popups, overlayOpen = () => false }) {
  const s = session.state;
  let root = null;
  const alert = ref({ title: '', message: '' });
  const windowSize = ref(getWindowInfo());
  const questions = computed(() => s.questions_data?.chapter_questions || []);
  const current = computed(() => s.questions_current || null);
  const view = computed(() => session.view());
  const windowWidth = computed(() => windowWidthOf(windowSize.value));
  const isDesktop = computed(() => isDesktopLayout({ windowWidth: windowWidth.value }));

  const openPopup = (name) => { popups[name] = true; };
  const closePopup = (name) => { popups[name] = false; };

  function showAlert({ title, message }) {
    alert.value = { title, message };
    openPopup('alert');
  }

  // The bar above the screen follows its theme: no bright strip over a dark screen.
  function paintBar(dark) {
    if (!dark) {
      setNavigationBarColor({ frontColor: WHITE_BAR.titleColor, backgroundColor: WHITE_BAR.navigationBarBackgroundColor });
      return;
    }
    const theme = getComputedStyle(root);
    setNavigationBarColor({ frontColor: theme.getPropertyValue('--pq-main').trim(), backgroundColor: theme.getPropertyValue('--pq-bar').trim() });
  }

  // The option letters a key may choose now: none once answered or while reading.
  function choosableLetters(record) {
    const open = !record.user_answer && !s.is_reading_mode;
    return open ? (record.selected_items || []).map((item) => item.option) : [];
  }

  // The sub-item whose letter a key chooses: the focused one, else the first without a choice.
  function matchingTarget(record) {
    const focused = document.activeElement?.closest?.('[data-test-index]');
    if (focused && root.contains(focused)) return Number(focused.dataset.testIndex);
    const slots = record.btest_answers || [];
    const empty = (record.test_items || []).findIndex((_, i) => !slots[i]);
    return empty < 0 ? 0 : empty;
  }

  function focusMatchingItem(record, index) {
    const slide = root.querySelector(`[data-question-id="${CSS.escape(String(record.id))}"]`);
    slide?.querySelector(`[data-test-index="${index}"]`)?.focus();
  }

  // A letter key picks for the focused matching sub-item, else (below) the first without a choice.
  function keyContext(record) {
    const focused = document.activeElement?.closest?.('[data-test-index]');
    return {
      letters: choosableLetters(record),
      matchingSubItem: isMatchingQuestion(record) && focused ? Number(focused.dataset.testIndex) : -1,
      popupOpen: Object.values(popups).some(Boolean) || overlayOpen(),
    };
  }

  // In a matching group the focus moves on to the next sub-item.
  function chooseByKey(record, { letter, testIndex }) {
    if (!isMatchingQuestion(record)) {
      session.checkAnswer(letter, { questionId: record.id });
      return;
    }
    const slot = testIndex ?? matchingTarget(record);
    session.checkAnswer(letter, { questionId: record.id, testIndex: slot });
    nextTick(() => focusMatchingItem(record, Math.min(slot + 1, (record.test_items || []).length - 1)));
  }

  // Keys act only while this screen is on top; an open popup takes Escape itself.
  function handleKey(event) {
    const record = current.value;
    if (!record || !root?.isConnected || root.offsetParent === null) return;
    const action = practiceKeyAction(event, keyContext(record));
    if (!action || action.type === 'close') return;
    event.preventDefault();
    const run = {
      option: () => chooseByKey(record, action),
      confirm: () => session.answerQuestion(record.id),
      prev: () => session.prev(),
      next: () => session.next(),
      card: () => { if (s.show_card !== false) openPopup('card'); },
      collect: () => session.toggleCollect(),
      help: () => openPopup('keys'),
    }[action.type];
    run?.();
  }

  watch(() => s.light_model, (dark) => nextTick(() => paintBar(Boolean(dark))));
  onMounted(() => window.addEventListener('keydown', handleKey));
  onBeforeUnmount(() => {
    window.removeEventListener('keydown', handleKey);
    session.unload();
  });

  return reactive({
    session: markRaw(session),
    s,
    popups,
    alert,
    windowSize,
    windowWidth,
    questions,
    current,
    view,
    // One key per loaded question (its id), so a rendered neighbour stays mounted when it is shown.
    slideKeys: computed(() => questions.value.map((record) => String(record.id))),
    screenClass: computed(() => [`font-${s.font_model || 1}`, { dark: s.light_model, desktop: isDesktop.value }]),
    // The frame's root element, which the keys and the bar's colour read (kept once unmounted,
    // as a component's $el is).
    setRoot: (element) => { if (element) root = element; },
    openPopup,
    closePopup,
    showAlert,
    resize: (info) => { windowSize.value = info?.size || getWindowInfo(); },
    changeSetting: (name, value) => changeScreenSetting(session, name, value),
    // A slide's answering events, for the question on it.
    answering: (record) => ({
      choose: (letter, testIndex) => session.checkAnswer(letter, { questionId: record.id, testIndex }),
      confirm: () => session.answerQuestion(record.id),
      input: (text) => session.inputAnswer(text, record.id),
    }),
    // The footer's moves.
    footerActions: {
      prev: () => session.prev(),
      next: () => session.next(),
      collect: () => session.toggleCollect(),
      card: () => openPopup('card'),
    },
  });
}
