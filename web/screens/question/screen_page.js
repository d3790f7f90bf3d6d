// Page definition of a question screen: the page runtime's lifecycle handed to the screen
// component, which owns the session.
import { h } from 'vue';
import { definePage } from '@/runtime/adapter';

export function questionScreenPage(name, Screen, props = {}) {
  const page = definePage({
    data: { query: {} },
    onLoad(query) {
      this.setData({ query: query || {} });
    },
    // The first show comes before the screen exists; it loads on its own then. A screen
    // without show() has nothing to redo when it comes back.
    onShow() {
      this.$refs.screen?.show?.();
    },
    onResize(info) {
      this.$refs.screen?.resize(info);
    },
  });
  return {
    ...page,
    name,
    render() {
      return h(Screen, { ref: 'screen', query: this.query, ...props });
    },
  };
}
