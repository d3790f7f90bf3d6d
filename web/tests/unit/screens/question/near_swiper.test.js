// The slide strip of the question screens: however many questions are loaded and however many
// were passed, the page holds the shown slide and its neighbours and nothing per question.
import { mount } from '@vue/test-utils';
import { describe, expect, it } from 'vitest';
import { h } from 'vue';
import NearSwiper from '@/screens/question/near-swiper.vue';

const keysOf = (count) => Array.from({ length: count }, (_, i) => `q${i}`);

function mountStrip(count, current) {
  return mount(NearSwiper, {
    props: { count, current, keys: keysOf(count), duration: 0 },
    slots: { default: ({ index }) => h('p', { class: 'stem' }, `question ${index}`) },
  });
}

const elements = (wrapper) => wrapper.element.querySelectorAll('*').length;
const shownStems = (wrapper) => wrapper.findAll('.stem').map((stem) => stem.text());

describe('slide strip', () => {
  it('holds the same elements with 10 and with 5,000 loaded questions', () => {
    const few = mountStrip(10, 5);
    const many = mountStrip(5000, 2500);
    expect(elements(many)).toBe(elements(few));
    expect(shownStems(many)).toEqual(['question 2499', 'question 2500', 'question 2501']);
  });

  it('stays that size while windows are appended and the reader moves on through them', async () => {
    const wrapper = mountStrip(10, 1);
    const start = elements(wrapper);
    for (let count = 10; count <= 1000; count += 10) {
      for (const current of [count - 9, count - 2]) await wrapper.setProps({ count, current, keys: keysOf(count) });
      expect(elements(wrapper)).toBe(start);
    }
    expect(shownStems(wrapper)).toEqual(['question 997', 'question 998', 'question 999']);
  });
});
