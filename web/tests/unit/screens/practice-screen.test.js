// @vitest-environment jsdom
// The practice screen over the substitute backend draws the session's own state: a tap redraws
// the slide of the question it answers and not the loaded neighbour beside it, and the records
// in the slides are held as they are, untracked by Vue, however many are loaded.
import { mount } from '@vue/test-utils';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { isReactive, nextTick } from 'vue';
import RichText from '@/components/rich-text.vue';
import { STORAGE_KEYS, setStorage } from '@/core/storage';
import { bindRouter } from '@/runtime/active_router';
import TvrButton from '@/runtime/components/TvrButton.vue';
import { control } from '@/runtime/control';
import PracticeScreen from '@/screens/practice/practice-screen.vue';
import QuestionView from '@/screens/question/question-view.vue';
import { connectClient, startBackend, until } from '../dev_backend.js';

const SET = { method: 'chapter_questions', course_id: '11', chapter_menu_id: '1103', exam_mode: '1' };
let backend;

beforeAll(async () => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
  backend = await startBackend();
  expect(await connectClient(backend)).toBe(true);
  // The page the screen sits on: its title and bar colour go there.
  bindRouter({ top: { value: { style: {} } } });
});

afterAll(async () => {
  vi.restoreAllMocks();
  await backend?.close();
});

// The practice screen on the set, with the slides' redraws counted per question id.
async function openScreen() {
  const redraws = new Map();
  const wrapper = mount(PracticeScreen, {
    props: { query: SET },
    global: {
      components: { 'tvr-rich-text': RichText, 'tvr-button': TvrButton },
      directives: { control },
      mixins: [{
        updated() {
          if (this.$options.name === 'QuestionView') redraws.set(this.question.id, (redraws.get(this.question.id) || 0) + 1);
        },
      }],
    },
  });
  await until(() => wrapper.findAllComponents(QuestionView).length === 2, 'the first question and its neighbour');
  return { wrapper, redraws };
}

describe('the practice screen', () => {
  it('redraws only the slide whose question a tap answers', async () => {
    // Without auto-next the tap leaves the current question where it is.
    setStorage(STORAGE_KEYS.autoNext, false);
    const { wrapper, redraws } = await openScreen();
    const [shown, neighbour] = wrapper.findAllComponents(QuestionView);
    const question = shown.props('question');
    expect(isReactive(question)).toBe(false);
    expect(isReactive(neighbour.props('question'))).toBe(false);

    await shown.find('.option-row').trigger('click');
    await nextTick();
    expect(shown.props('question')).not.toBe(question);
    expect(shown.find('.option-row').attributes('aria-checked')).toBe('true');
    expect(redraws.get(question.id)).toBeGreaterThan(0);
    expect(redraws.has(neighbour.props('question').id)).toBe(false);
    wrapper.unmount();
  }, 60000);
});
