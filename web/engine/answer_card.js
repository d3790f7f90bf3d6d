// The answer card: merging pages of entries, totals, colours and the paging positions in
// both directions. The pager drives one open card; the mock exam reuses the same rules
// with verdicts off.
import { isSuccess } from '@/core/envelope';
import { createLatestRequest } from '@/core/latest_request';
import { withToken } from '@/api/question_context';

export const CARD_TEXT = Object.freeze({
  clearPrompt: '确定要清除本章做题记录吗？清除后无法恢复了，请谨慎操作',
  clearFailed: '清空失败',
  loadFailed: '题卡加载失败',
});
export const WHEEL_PULL_THRESHOLD = 20;
export const TOUCH_PULL_DISTANCE = 80;
export const TOP_TOLERANCE = 2;

const positionOf = (entry) => Number(entry?.answer_position);

// Entries without a position are dropped; a repeated position too, unless `keepRepeats`
// (the mock exam's card shows pages as they come).
export function mergeCardEntries(oldEntries, page, mode = 'replace', { keepRepeats = false } = {}) {
  const old = Array.isArray(oldEntries) ? oldEntries : [];
  const fresh = Array.isArray(page) ? page : [];
  const joined = mode === 'append' ? [...old, ...fresh] : mode === 'prepend' ? [...fresh, ...old] : fresh;
  const seen = new Set();
  return joined.filter((entry) => {
    const position = positionOf(entry);
    if (!(position > 0) || (!keepRepeats && seen.has(position))) return false;
    seen.add(position);
    return true;
  });
}

export function cardTotals(reply = {}) {
  const right = Number(reply?.right_num) || 0;
  const wrong = Number(reply?.error_num) || 0;
  const answered = right + wrong;
  return {
    right,
    wrong,
    unanswered: Number(reply?.unfinish_num) || 0,
    answered,
    accuracy: answered > 0 ? (right / answered * 100).toFixed(2) : '0.00',
  };
}

export function cardEntryClass(entry, view = {}) {
  const status = Number(entry?.status);
  if (status === -1) return 'no-answer';
  if (view.verdicts === false) return 'answered';
  return status === 1 ? 'right' : 'wrong';
}

export function cardPaging(reply = {}, paging = { hasPrevious: true, hasNext: true }) {
  const current = Number(reply.current_page ?? reply.currentPage) || 0;
  const total = Number(reply.total_page ?? reply.totalPage) || 0;
  const next = { ...paging };
  if (current > 0) next.hasPrevious = current > 1;
  if (current > 0 && total > 0) next.hasNext = current < total;
  return next;
}

export function nextCardPosition(entries, totalEntries) {
  const list = Array.isArray(entries) ? entries : [];
  const position = list.length ? positionOf(list[list.length - 1]) + 1 : 0;
  return position > Number(totalEntries) ? null : position;
}

export function previousCardPosition(entries) {
  const list = Array.isArray(entries) ? entries : [];
  const position = list.length ? positionOf(list[0]) - 1 : 0;
  return position > 0 ? position : null;
}

// A card opened from a screen that was itself opened at a position shows that position's page.
export function cardOpeningPosition({ answer_position: optionPosition, params = {}, currentPosition } = {}) {
  const usable = (value) => value !== undefined && value !== null && value !== '';
  if (usable(optionPosition)) return optionPosition;
  if (usable(params.answer_position)) return params.answer_position;
  return currentPosition;
}

export function wheelDelta(event) {
  const candidates = [event?.deltaY, event?.detail?.deltaY, event?.originalEvent?.deltaY, event?.nativeEvent?.deltaY];
  const found = candidates.find((value) => typeof value === 'number' && Number.isFinite(value));
  if (found !== undefined) return found;
  return typeof event?.wheelDelta === 'number' ? -event.wheelDelta : 0;
}

// Wheel flicks at the top of the list add up; a full pull asks for the earlier page once.
export function createWheelPull(threshold = WHEEL_PULL_THRESHOLD) {
  let sum = 0;
  return {
    feed(delta, scrollTop) {
      if (!delta || scrollTop > TOP_TOLERANCE) {
        sum = 0;
        return false;
      }
      sum += Math.abs(delta);
      if (sum < threshold) return false;
      sum = 0;
      return true;
    },
    reset() { sum = 0; },
  };
}

export function isTopPull(startOffset, endOffset, distance) {
  return startOffset <= TOP_TOLERANCE && endOffset <= TOP_TOLERANCE && distance >= TOUCH_PULL_DISTANCE;
}

// `failed`: why the first page did not come ('' while it may); the card shows that, never
// totals of nothing.
export function initialCardState() {
  return { cardData: {}, entries: [], triggered: false, hasPrevious: true, hasNext: true, failed: '' };
}

// One open card: `requestCard(params)` is the `questions/card` call; `publish(patch)` redraws;
// `merging` goes to mergeCardEntries.
export function createCardPager(services, publish, merging = {}) {
  const state = initialCardState();
  let params = {};
  let paramData;
  let totalEntries = 0;
  // Pages never overlap (one is `triggered` at a time); reopening or closing the card makes a reply under way stale.
  const latestPage = createLatestRequest();
  const wheel = createWheelPull();

  function set(patch) {
    Object.assign(state, patch);
    publish({ ...patch });
  }

  async function load(position, mode) {
    if (!params.method) {
      set({ triggered: false });
      return;
    }
    const current = latestPage.begin();
    const query = withToken({ ...params, current_position: position }, paramData);
    const reply = (await services.requestCard(query))?.data;
    if (!current()) return;
    if (!isSuccess(reply)) {
      // A later page failing is silent and blocks nothing; the first one is shown as failed.
      set({ triggered: false, ...(mode === 'replace' && { failed: reply?.error_reason || CARD_TEXT.loadFailed }) });
      return;
    }
    const paging = cardPaging(reply, state);
    const entries = mergeCardEntries(state.entries, reply.card_list, mode, merging);
    set({ ...paging, entries, cardData: { ...reply, card_list: entries }, triggered: false, failed: '' });
  }

  let opened = {};
  function open(options = {}) {
    opened = options;
    latestPage.drop();
    params = { ...(options.params || {}) };
    paramData = options.paramData;
    totalEntries = Number(options.totalEntries) || 0;
    wheel.reset();
    set(initialCardState());
    set({ triggered: true });
    return load(cardOpeningPosition(options), 'replace');
  }

  function loadMore() {
    if (state.triggered || !state.hasNext) return Promise.resolve();
    set({ triggered: true });
    const position = nextCardPosition(state.entries, totalEntries);
    if (position === null) {
      set({ hasNext: false, triggered: false });
      return Promise.resolve();
    }
    return load(position, 'append');
  }

  function loadEarlier() {
    if (state.triggered || !state.hasPrevious) return Promise.resolve();
    set({ triggered: true });
    const position = previousCardPosition(state.entries);
    if (position === null) {
      set({ hasPrevious: false, triggered: false });
      return Promise.resolve();
    }
    return load(position, 'prepend');
  }

  function onWheel(event, scrollTop) {
    if (state.triggered || !state.hasPrevious) {
      wheel.reset();
      return Promise.resolve();
    }
    return wheel.feed(wheelDelta(event), scrollTop) ? loadEarlier() : Promise.resolve();
  }

  function close() {
    latestPage.drop();
    wheel.reset();
    set(initialCardState());
  }

  // Asks for the first page again, as the card was opened.
  const retry = () => open(opened);

  return { state, open, retry, loadMore, loadEarlier, onWheel, close, totals: () => cardTotals(state.cardData) };
}
