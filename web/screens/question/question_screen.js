// What the exam and practice screens share around their sessions: the session's state in `s`,
// the window's width and layout, the screen's own popups, the settings popup's changes and
// the desktop keys. A screen mixes this in, declares its `popups` (names → open), creates
// `this.session` in `created`, and answers `drawerOpen()` when it has drawers of its own.
import { markRaw } from 'vue';
import { getWindowInfo, setNavigationBarColor } from '@/runtime';
import { WHITE_BAR } from '@/core/registry';
import { assignPath } from '@/runtime/data_path';
import { isDesktopLayout, windowWidthOf } from '@/core/layout';
import { practiceKeyAction } from '@/engine/keymap';
import { isMatchingQuestion } from '@/engine/question_rules';
import { changeScreenSetting } from '../../engine/screen_settings';
import './practice-theme.css';
import './question-screen.css';

// A record is never changed once published (a change comes as a new record in its slide), so
// records are held raw: Vue watches which record sits in a slide, not the fields of a thousand.
const RECORD_PATH = /^questions_current$|chapter_questions\[\d+\]$/;
function holdRecordsRaw(key, value) {
  if (!value || typeof value !== 'object') return value;
  if (RECORD_PATH.test(key)) return markRaw(value);
  if (Array.isArray(value.chapter_questions)) value.chapter_questions.forEach(markRaw);
  return value;
}

export const questionScreen = {
  data() {
    return {
      alert: { title: '', message: '' },
      windowSize: getWindowInfo(),
    };
  },
  computed: {
    screenClass() {
      return [`font-${this.s.font_model || 1}`, { dark: this.s.light_model, desktop: this.isDesktop }];
    },
    questions() {
      return this.s.questions_data?.chapter_questions || [];
    },
    current() {
      return this.s.questions_current || null;
    },
    slideKeys() {
      return this.questions.map((record) => String(record.id));
    },
    windowWidth() {
      return windowWidthOf(this.windowSize);
    },
    isDesktop() {
      return isDesktopLayout({ windowWidth: this.windowWidth });
    },
    anyPopupOpen() {
      return Object.values(this.popups).some(Boolean);
    },
  },
  watch: {
    // The bar above the screen follows its theme: no bright strip over a dark screen.
    's.light_model'(dark) {
      this.$nextTick(() => this.paintBar(Boolean(dark)));
    },
  },
  mounted() {
    this.onKey = (event) => this.handleKey(event);
    window.addEventListener('keydown', this.onKey);
  },
  beforeUnmount() {
    window.removeEventListener('keydown', this.onKey);
    this.session.unload();
  },
  methods: {
    // The session's patches, applied to `s` as the page runtime's setData would.
    apply(patch) {
      for (const [key, value] of Object.entries(patch || {})) assignPath(this.s, key, holdRecordsRaw(key, value));
    },
    paintBar(dark) {
      if (!dark) {
        setNavigationBarColor({ frontColor: WHITE_BAR.titleColor, backgroundColor: WHITE_BAR.navigationBarBackgroundColor });
        return;
      }
      const theme = getComputedStyle(this.$el);
      setNavigationBarColor({ frontColor: theme.getPropertyValue('--pq-main').trim(), backgroundColor: theme.getPropertyValue('--pq-bar').trim() });
    },
    resize(info) {
      this.windowSize = info?.size || getWindowInfo();
    },
    changeSetting(name, value) {
      changeScreenSetting(this.session, name, value);
    },
    openPopup(name) {
      this.popups[name] = true;
    },
    closePopup(name) {
      this.popups[name] = false;
    },
    showAlert({ title, message }) {
      this.alert = { title, message };
      this.openPopup('alert');
    },
    // The option letters a key may choose now: none once answered or while reading.
    choosableLetters(record) {
      const open = !record.user_answer && !this.s.is_reading_mode;
      return open ? (record.selected_items || []).map((item) => item.option) : [];
    },
    // A drawer of the screen's own over the slides (keys then leave the slides alone).
    drawerOpen() {
      return false;
    },
    // The sub-item whose letter a key chooses: the focused one, else the first without a choice.
    matchingTarget(record) {
      const focused = document.activeElement?.closest?.('[data-test-index]');
      if (focused && this.$el.contains(focused)) return Number(focused.dataset.testIndex);
      const slots = record.btest_answers || [];
      const empty = (record.test_items || []).findIndex((_, i) => !slots[i]);
      return empty < 0 ? 0 : empty;
    },
    focusMatchingItem(record, index) {
      const slide = this.$el.querySelector(`[data-question-id="${CSS.escape(String(record.id))}"]`);
      slide?.querySelector(`[data-test-index="${index}"]`)?.focus();
    },
    // A letter key picks for the focused matching sub-item, else (below) the first without a choice.
    keyContext(record) {
      const focused = document.activeElement?.closest?.('[data-test-index]');
      return {
        letters: this.choosableLetters(record),
        matchingSubItem: isMatchingQuestion(record) && focused ? Number(focused.dataset.testIndex) : -1,
        popupOpen: this.anyPopupOpen || this.drawerOpen(),
      };
    },
    // In a matching group the focus moves on to the next sub-item.
    chooseByKey(record, { letter, testIndex }) {
      if (!isMatchingQuestion(record)) {
        this.session.checkAnswer(letter, { questionId: record.id });
        return;
      }
      const slot = testIndex ?? this.matchingTarget(record);
      this.session.checkAnswer(letter, { questionId: record.id, testIndex: slot });
      this.$nextTick(() => this.focusMatchingItem(record, Math.min(slot + 1, (record.test_items || []).length - 1)));
    },
    // Keys act only while this screen is on top; an open popup takes Escape itself.
    handleKey(event) {
      const record = this.current;
      if (!record || !this.$el.isConnected || this.$el.offsetParent === null) return;
      const action = practiceKeyAction(event, this.keyContext(record));
      if (!action || action.type === 'close') return;
      event.preventDefault();
      const run = {
        option: () => this.chooseByKey(record, action),
        confirm: () => this.session.answerQuestion(record.id),
        prev: () => this.session.prev(),
        next: () => this.session.next(),
        card: () => { if (this.s.show_card !== false) this.openPopup('card'); },
        collect: () => this.session.toggleCollect(),
        help: () => this.openPopup('keys'),
      }[action.type];
      run?.();
    },
  },
};
