// Page definition of a practice screen: the page runtime's lifecycle handed to the shared
// screen component, which owns the session.
import { h } from 'vue';
import { definePage } from '@/runtime/adapter';
import PracticeScreen from './practice-screen.vue';

export function practicePage({ explain }) {
  const page = definePage({
    data: { query: {} },
    onLoad(query) {
      this.setData({ query: query || {} });
    },
    // The first show comes before the screen exists; it loads on its own then.
    onShow() {
      this.$refs.screen?.show();
    },
    onResize(info) {
      this.$refs.screen?.resize(info);
    },
  });
  return {
    ...page,
    name: explain ? 'QuestionsExplainPage' : 'TrainingQuestionPage',
    render() {
      return h(PracticeScreen, { ref: 'screen', query: this.query, explain });
    },
  };
}
