// Pull-down gesture (touch or mouse drag) on a scroll container that sits at its top.
// While pulling, `distance` follows the finger at half speed; letting go past the
// threshold asks for a refresh.
import { onBeforeUnmount, onMounted, ref } from 'vue';

export const PULL_THRESHOLD_PX = 50;
const MAX_PULL_PX = 90;

export function usePullRefresh(elementRef, { enabled, onRefresh }) {
  const distance = ref(0);
  let startY = null;

  const atTop = () => (elementRef.value?.scrollTop ?? 1) <= 0;

  function begin(y) {
    startY = enabled() && atTop() ? y : null;
  }

  // Returns whether the move belongs to the pull (so the caller keeps it from scrolling).
  function move(y) {
    if (startY === null) return false;
    const dy = y - startY;
    if (dy <= 0 || !atTop()) {
      distance.value = 0;
      if (dy < 0) startY = null;
      return false;
    }
    distance.value = Math.min(MAX_PULL_PX, dy / 2);
    return true;
  }

  function end() {
    if (startY !== null && distance.value >= PULL_THRESHOLD_PX) onRefresh();
    startY = null;
    distance.value = 0;
  }

  const onTouchStart = (e) => begin(e.touches[0].clientY);
  const onTouchMove = (e) => {
    if (move(e.touches[0].clientY) && e.cancelable) e.preventDefault();
  };
  const onMouseDown = (e) => {
    if (e.button === 0) begin(e.clientY);
  };
  const onMouseMove = (e) => {
    if (startY !== null && move(e.clientY)) e.preventDefault();
  };
  const onMouseUp = () => {
    if (startY !== null) end();
  };

  onMounted(() => {
    const el = elementRef.value;
    el.addEventListener('touchstart', onTouchStart, { passive: true });
    el.addEventListener('touchmove', onTouchMove, { passive: false });
    el.addEventListener('touchend', end);
    el.addEventListener('touchcancel', end);
    el.addEventListener('mousedown', onMouseDown);
    window.addEventListener('mousemove', onMouseMove);
    window.addEventListener('mouseup', onMouseUp);
  });
  onBeforeUnmount(() => {
    window.removeEventListener('mousemove', onMouseMove);
    window.removeEventListener('mouseup', onMouseUp);
  });

  return { distance };
}
