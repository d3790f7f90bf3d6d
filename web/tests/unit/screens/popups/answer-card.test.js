import { mount } from '@vue/test-utils';
import { describe, expect, it } from 'vitest';
import './jsdom_dialog.js';
import AnswerCard from '@/screens/popups/answer-card.vue';

const entries = (from, to, status = -1) =>
  Array.from({ length: to - from + 1 }, (_, i) => ({ answer_position: from + i, status, url: `app://questions/list?p=${from + i}` }));

function mountCard(props = {}) {
  return mount(AnswerCard, { props: { open: true, entries: entries(1, 10), ...props }, attachTo: document.body });
}

// jsdom lays nothing out: give the list the box and scroll figures a test needs.
function setScroll(wrapper, { top, height = 300, content = 2000 }) {
  const list = wrapper.find('.answer-card__list').element;
  Object.defineProperty(list, 'clientHeight', { configurable: true, value: height });
  Object.defineProperty(list, 'scrollHeight', { configurable: true, value: content });
  list.scrollTop = top;
  return list;
}

async function scrollTo(wrapper, top) {
  const list = wrapper.find('.answer-card__list').element;
  list.scrollTop = top;
  await wrapper.find('.answer-card__list').trigger('scroll');
}

const count = (wrapper, name) => wrapper.emitted(name)?.length ?? 0;

describe('answer card display', () => {
  it.each([
    ['while the first page loads', { loading: true, entries: [] }, null],
    ['after the first page failed', { failed: '网络请求失败，请稍后重试', entries: [] }, '网络请求失败，请稍后重试重试'],
  ])('%s shows no totals of nothing', async (_, props, failure) => {
    const wrapper = mountCard(props);
    expect(wrapper.find('.answer-card__answered').exists()).toBe(false);
    expect(wrapper.text()).not.toContain('正确率');
    if (failure === null) return;
    expect(wrapper.find('.answer-card__failed').text()).toBe(failure);
    await wrapper.find('.answer-card__retry').trigger('click');
    expect(count(wrapper, 'retry')).toBe(1);
  });

  it('shows totals, accuracy and the legend, and colours each entry by its status', () => {
    const wrapper = mountCard({
      entries: [
        { answer_position: 1, status: 1 },
        { answer_position: 2, status: 0 },
        { answer_position: 3, status: -1 },
      ],
      cardData: { right_num: 2, error_num: 1, unfinish_num: 117 },
    });
    expect(wrapper.find('.answer-card__answered').text()).toBe('累计答题 3');
    expect(wrapper.find('.answer-card__accuracy').text()).toBe('正确率 66.67%');
    expect(wrapper.find('.answer-card__legend').text()).toMatch(/答对 2.*答错 1.*未答 117/);
    expect(wrapper.findAll('.answer-card__cell').map((cell) => [cell.text(), cell.classes().at(-1)])).toEqual([
      ['1', 'right'],
      ['2', 'wrong'],
      ['3', 'no-answer'],
    ]);
    wrapper.unmount();
  });

  it('reads 0.00% with nothing answered', () => {
    const wrapper = mountCard({ cardData: { right_num: 0, error_num: 0, unfinish_num: 10 } });
    expect(wrapper.find('.answer-card__accuracy').text()).toBe('正确率 0.00%');
    wrapper.unmount();
  });

  it('hides verdicts on the exam variant: answered entries alike, no accuracy, no clear', () => {
    const wrapper = mountCard({
      verdicts: false,
      clearable: false,
      entries: [
        { answer_position: 1, status: 1 },
        { answer_position: 2, status: 0 },
        { answer_position: 3, status: -1 },
      ],
    });
    expect(wrapper.findAll('.answer-card__cell').map((cell) => cell.classes().at(-1))).toEqual(['answered', 'answered', 'no-answer']);
    expect(wrapper.find('.answer-card__accuracy').exists()).toBe(false);
    expect(wrapper.find('.answer-card__clear').exists()).toBe(false);
    wrapper.unmount();
  });

  it.each([
    [false, '5'],
    [true, '10'],
  ])('wideColumns %s lays out %s columns', (wideColumns, columns) => {
    const wrapper = mountCard({ wideColumns });
    expect(wrapper.find('.answer-card__grid').element.style.getPropertyValue('--card-columns')).toBe(columns);
    wrapper.unmount();
  });

  it('follows a status change of an entry already shown', async () => {
    const wrapper = mountCard({ entries: [{ answer_position: 1, status: -1 }] });
    await wrapper.setProps({ entries: [{ answer_position: 1, status: 1 }] });
    expect(wrapper.find('.answer-card__cell').classes()).toContain('right');
    wrapper.unmount();
  });
});

describe('answer card choices', () => {
  it('emits select with the tapped entry, then close', async () => {
    const wrapper = mountCard();
    await wrapper.setProps({ entries: entries(1, 10).map((entry) => ({ ...entry, url: `new-${entry.answer_position}` })) });
    await wrapper.findAll('.answer-card__cell')[3].trigger('click');
    expect(wrapper.emitted('select')).toEqual([[{ answer_position: 4, status: -1, url: 'new-4' }]]);
    expect(Object.keys(wrapper.emitted())).toEqual(expect.arrayContaining(['select', 'close']));
    wrapper.unmount();
  });

  it('emits clear from "清空重做" and close from the backdrop', async () => {
    const wrapper = mountCard();
    await wrapper.find('.answer-card__clear').trigger('click');
    expect(count(wrapper, 'clear')).toBe(1);
    expect(count(wrapper, 'close')).toBe(0);
    const dialog = wrapper.find('dialog');
    await dialog.trigger('pointerdown');
    await dialog.trigger('click');
    expect(count(wrapper, 'close')).toBe(1);
    wrapper.unmount();
  });
});

describe('answer card paging', () => {
  it('asks for the next page at the end of the list, never while loading or without one', async () => {
    const wrapper = mountCard();
    setScroll(wrapper, { top: 0 });
    await scrollTo(wrapper, 1690);
    expect(count(wrapper, 'load-more')).toBe(1);

    await wrapper.setProps({ loading: true });
    await scrollTo(wrapper, 1700);
    await wrapper.setProps({ loading: false, hasNext: false });
    await scrollTo(wrapper, 1705);
    expect(count(wrapper, 'load-more')).toBe(1);
    wrapper.unmount();
  });

  it('asks for the next page at once when a page leaves the list short of its box', async () => {
    const wrapper = mountCard({ entries: [] });
    setScroll(wrapper, { top: 0, height: 300, content: 120 });
    await wrapper.setProps({ entries: entries(1, 20) });
    await wrapper.vm.$nextTick();
    expect(count(wrapper, 'load-more')).toBe(1);
    wrapper.unmount();
  });

  it('asks for the earlier page on a scroll upwards into the top, not on the way down', async () => {
    const wrapper = mountCard();
    setScroll(wrapper, { top: 0 });
    await scrollTo(wrapper, 60);
    expect(count(wrapper, 'load-earlier')).toBe(0);
    await scrollTo(wrapper, 400);
    await scrollTo(wrapper, 50);
    expect(count(wrapper, 'load-earlier')).toBe(1);
    wrapper.unmount();
  });

  it('sums wheel deltas at the top: three of 8 ask once; a scrolled list or a pause in the sum resets it', async () => {
    const wrapper = mountCard();
    const list = setScroll(wrapper, { top: 0 });
    const wheel = (deltaY) => list.dispatchEvent(new WheelEvent('wheel', { deltaY }));
    [8, 8, 8].forEach(wheel);
    expect(count(wrapper, 'load-earlier')).toBe(1);

    wheel(15);
    list.scrollTop = 200;
    wheel(15);
    list.scrollTop = 0;
    wheel(15);
    expect(count(wrapper, 'load-earlier')).toBe(1);

    await wrapper.setProps({ hasPrevious: false });
    [-30, -30].forEach(wheel);
    expect(count(wrapper, 'load-earlier')).toBe(1);
    wrapper.unmount();
  });

  it.each([
    ['a pull of 80 at the top', 80, 0, {}, 1],
    ['a pull of 79', 79, 0, {}, 0],
    ['a pull starting below the top', 120, 30, {}, 0],
    ['a pull of 90 on the exam card (100 needed)', 90, 0, { pullThreshold: 100 }, 0],
    ['a pull of 100 on the exam card', 100, 0, { pullThreshold: 100 }, 1],
  ])('touch: %s', async (_, distance, startTop, props, expected) => {
    const wrapper = mountCard(props);
    setScroll(wrapper, { top: startTop });
    const list = wrapper.find('.answer-card__list');
    await list.trigger('touchstart', { touches: [{ clientY: 100 }] });
    await list.trigger('touchmove', { touches: [{ clientY: 100 + distance }] });
    await list.trigger('touchend');
    expect(count(wrapper, 'load-earlier')).toBe(expected);
    wrapper.unmount();
  });
});
