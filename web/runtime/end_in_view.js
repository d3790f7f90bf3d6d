// A scroll area whose content does not reach past its end never scrolls, so "reached the end"
// would never come from a scroll. `watchEndInView` re-checks after the content changes (an
// element added or removed) and after the area is resized, at most once per frame, and calls
// `reached()` whenever the end is then in view: a paged list keeps asking for its next page
// until it fills the area or has no more.
import { onBeforeUnmount, onMounted } from 'vue';

// `elementRef`: the scrolling element; `isEndInView(el)`; `reached()`; `active()`: someone
// listens, and the area shows real content now (asked first: it keeps layout unread).
export function watchEndInView(elementRef, { isEndInView, reached, active }) {
  let frame = 0;
  let mutations = null;
  let resizes = null;

  function check() {
    frame = 0;
    const el = elementRef.value;
    // A covered page has no box: its end is not in view.
    if (!el || !active() || !el.clientHeight) return;
    if (isEndInView(el)) reached();
  }

  function schedule() {
    if (!frame) frame = requestAnimationFrame(check);
  }

  onMounted(() => {
    const el = elementRef.value;
    if (!el) return;
    mutations = new MutationObserver(schedule);
    mutations.observe(el, { childList: true, subtree: true });
    if (typeof ResizeObserver === 'function') {
      resizes = new ResizeObserver(schedule);
      resizes.observe(el);
    }
  });

  onBeforeUnmount(() => {
    mutations?.disconnect();
    resizes?.disconnect();
    if (frame) cancelAnimationFrame(frame);
  });
}
