import { describe, expect, it, vi } from 'vitest';
import {
  cardEntryClass, cardPaging, cardTotals, createCardPager, createWheelPull, isTopPull, mergeCardEntries,
  nextCardPosition, previousCardPosition, wheelDelta,
} from '../../../engine/answer_card.js';

const entries = (from, to, status = -1) => Array.from({ length: to - from + 1 }, (_, i) => ({ answer_position: from + i, status }));
const positions = (list) => list.map((entry) => entry.answer_position);

describe('merging card pages', () => {
  it.each([
    ['replace', entries(1, 3), entries(5, 6), [5, 6]],
    ['append', entries(1, 3), entries(3, 5), [1, 2, 3, 4, 5]],
    ['prepend', entries(201, 203), entries(199, 202), [199, 200, 201, 202, 203]],
    ['append', [], [{ status: 1 }, { answer_position: 0 }, ...entries(1, 2)], [1, 2]],
  ])('%s keeps each position once', (mode, old, page, result) => {
    expect(positions(mergeCardEntries(old, page, mode))).toEqual(result);
  });

  it.each([
    ['append', entries(1, 3), entries(3, 5), [1, 2, 3, 3, 4, 5]],
    ['prepend', entries(201, 203), entries(199, 202), [199, 200, 201, 202, 201, 202, 203]],
    ['append', [], [{ status: 1 }, ...entries(1, 2), ...entries(2, 2)], [1, 2, 2]],
  ])('%s with repeats kept adds the page whole, still without position-less entries', (mode, old, page, result) => {
    expect(positions(mergeCardEntries(old, page, mode, { keepRepeats: true }))).toEqual(result);
  });
});

describe('totals and colours', () => {
  it.each([
    [{ right_num: 3, error_num: 1, unfinish_num: 6 }, { right: 3, wrong: 1, unanswered: 6, answered: 4, accuracy: '75.00' }],
    [{ right_num: 1, error_num: 2 }, { right: 1, wrong: 2, unanswered: 0, answered: 3, accuracy: '33.33' }],
    [{ right_num: 0, error_num: 0, unfinish_num: 5 }, { right: 0, wrong: 0, unanswered: 5, answered: 0, accuracy: '0.00' }],
    [{}, { right: 0, wrong: 0, unanswered: 0, answered: 0, accuracy: '0.00' }],
  ])('%j', (reply, totals) => expect(cardTotals(reply)).toEqual(totals));

  it.each([
    [1, undefined, 'right'], [0, undefined, 'wrong'], [-1, undefined, 'no-answer'], ['1', undefined, 'right'],
    [1, { verdicts: false }, 'answered'], [0, { verdicts: false }, 'answered'], [-1, { verdicts: false }, 'no-answer'],
  ])('status %j in %j is %s', (status, view, cls) => expect(cardEntryClass({ status }, view)).toBe(cls));
});

describe('paging positions', () => {
  it.each([
    ['more pages', { current_page: 2, total_page: 5 }, { hasPrevious: true, hasNext: true }],
    ['first page', { current_page: 1, total_page: 5 }, { hasPrevious: false, hasNext: true }],
    ['last page', { currentPage: 5, totalPage: 5 }, { hasPrevious: true, hasNext: false }],
    ['no page figures keep what was known', {}, { hasPrevious: true, hasNext: true }],
  ])('%s', (_, reply, paging) => expect(cardPaging(reply)).toEqual(paging));

  it.each([
    [entries(1, 100), 120, 101],
    [entries(101, 120), 120, null],
    [entries(1, 119), 120, 120],
    [[], 120, 0],
  ])('after %#, the next page is at %s', (list, total, position) => {
    expect(nextCardPosition(list, total)).toBe(position === null ? null : position);
  });

  it.each([[entries(201, 300), 200], [entries(1, 100), null], [[], null]])('before %#, the earlier page is at %s', (list, position) => {
    expect(previousCardPosition(list)).toBe(position);
  });
});

describe('pulling for earlier pages', () => {
  it('three wheel flicks of 8 at the top ask once; a scrolled list or no delta resets', () => {
    const pull = createWheelPull();
    expect([8, 8, 8].map((d) => pull.feed(d, 0))).toEqual([false, false, true]);
    expect([8, 8].map((d) => pull.feed(d, 0))).toEqual([false, false]);
    expect(pull.feed(8, 40)).toBe(false);
    expect(pull.feed(8, 0)).toBe(false);
    expect(pull.feed(0, 0)).toBe(false);
    expect([-15, 8].map((d) => pull.feed(d, 1))).toEqual([false, true]);
  });

  it.each([
    [{ deltaY: 5 }, 5],
    [{ detail: { deltaY: -3 } }, -3],
    [{ originalEvent: { deltaY: 7 } }, 7],
    [{ wheelDelta: 120 }, -120],
    [{}, 0],
  ])('wheel delta of %j is %s', (event, delta) => expect(wheelDelta(event)).toBe(delta));

  it.each([[0, 0, 80, true], [2, 1, 120, true], [0, 0, 79, false], [30, 0, 200, false]])(
    'touch pull from %s to %s over %s px → %s', (start, end, distance, pulled) => expect(isTopPull(start, end, distance)).toBe(pulled),
  );
});

describe('card pager', () => {
  function setup(pages) {
    const requestCard = vi.fn(async (params) => ({ data: pages(params.current_position) }));
    const published = [];
    const pager = createCardPager({ requestCard }, (patch) => published.push(patch));
    return { pager, requestCard, published };
  }
  const page = (from, to, current, total) => ({ error_code: 0, card_list: entries(from, to), current_page: current, total_page: total, right_num: 1, error_num: 1 });
  const asked = (requestCard) => requestCard.mock.calls.map(([p]) => p.current_position);

  it('opens at the route position and pages both ways without repeats', async () => {
    const { pager, requestCard } = setup((p) => (p >= 201 ? page(201, 300, 3, 5) : page(101, 201, 2, 5)));
    await pager.open({ params: { method: 'm', answer_position: 201 }, paramData: 'tok', totalEntries: 500, currentPosition: 7 });
    expect(requestCard.mock.calls[0][0]).toMatchObject({ method: 'm', current_position: 201, param_data: 'tok' });
    await pager.loadEarlier();
    expect(asked(requestCard)).toEqual([201, 200]);
    expect(positions(pager.state.entries)).toEqual(entries(101, 300).map((e) => e.answer_position));
    expect(pager.state.triggered).toBe(false);
    expect(pager.totals().accuracy).toBe('50.00');
  });

  it('stops at the end of the set and at its start', async () => {
    const { pager, requestCard } = setup((p) => (p <= 100 ? page(1, 100, 1, 2) : page(101, 120, 2, 2)));
    await pager.open({ params: { method: 'm' }, totalEntries: 120, currentPosition: 1 });
    expect(pager.state.hasPrevious).toBe(false);
    await pager.loadEarlier();
    await pager.loadMore();
    expect(pager.state.hasNext).toBe(false);
    await pager.loadMore();
    expect(asked(requestCard)).toEqual([1, 101]);
  });

  it('a failed later page changes nothing but the loading flag', async () => {
    const { pager } = setup((p) => (p === 1 ? page(1, 10, 1, 3) : { error_code: 1 }));
    await pager.open({ params: { method: 'm' }, totalEntries: 30, currentPosition: 1 });
    await pager.loadMore();
    expect(positions(pager.state.entries)).toEqual(entries(1, 10).map((e) => e.answer_position));
    expect(pager.state).toMatchObject({ triggered: false, hasNext: true, failed: '' });
  });

  it.each([
    ['the network', { error_code: -502, error_reason: '网络请求失败，请稍后重试' }, '网络请求失败，请稍后重试'],
    ['the backend without a reason', { error_code: 1 }, '题卡加载失败'],
  ])('a failed first page (%s) is shown as failed; a retry asks for it again as opened', async (_, failure, shown) => {
    const replies = [failure, page(1, 10, 1, 1)];
    const { pager, requestCard } = setup(() => replies.shift());
    await pager.open({ params: { method: 'm' }, paramData: 'tok', totalEntries: 10, currentPosition: 3 });
    expect(pager.state).toMatchObject({ failed: shown, entries: [], triggered: false });
    await pager.retry();
    expect(requestCard.mock.calls[1][0]).toEqual(requestCard.mock.calls[0][0]);
    expect(pager.state.failed).toBe('');
    expect(pager.totals().answered).toBe(2);
  });

  it('without a method sends nothing', async () => {
    const { pager, requestCard } = setup(() => page(1, 10, 1, 1));
    await pager.open({ params: {}, totalEntries: 10, currentPosition: 1 });
    expect(requestCard).not.toHaveBeenCalled();
    expect(pager.state.entries).toEqual([]);
  });

  it('a wheel pull at the top loads the earlier page once; a page arriving after close is dropped', async () => {
    let release;
    const { pager, requestCard } = setup((p) => (p === 51 ? page(51, 60, 6, 9) : page(41, 50, 5, 9)));
    await pager.open({ params: { method: 'm' }, answer_position: 51, totalEntries: 90 });
    await Promise.all([8, 8, 8].map((d) => pager.onWheel({ deltaY: d }, 0)));
    expect(asked(requestCard)).toEqual([51, 50]);
    expect(positions(pager.state.entries)[0]).toBe(41);

    requestCard.mockImplementationOnce(() => new Promise((resolve) => { release = resolve; }));
    const late = pager.loadMore();
    pager.close();
    release({ data: page(61, 70, 7, 9) });
    await late;
    expect(pager.state.entries).toEqual([]);
  });
});
