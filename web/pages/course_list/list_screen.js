// What the four list screens share: the title from the query, and one load that hands
// the whole query to its catalogue call and keeps the reply only when it succeeded.
import { markRaw } from 'vue';
import { setNavigationBarTitle } from '@/runtime';
import { isSuccess } from '@/core/envelope';
import { decodeParam } from '@/core/url';

export function titleFrom(query, name) {
  const title = decodeParam(query?.[name]).trim();
  return title || '课程';
}

export function showTitle(query, name) {
  setNavigationBarTitle({ title: titleFrom(query, name) }).catch(() => {});
}

// `list`: the screen's catalogue call (`catalogue.courses`, …).
export async function fetchList(list, query) {
  const res = await list(query);
  return isSuccess(res.data) ? res.data : null;
}

export const listOf = (value) => (Array.isArray(value) ? value : []);

export const ROWS_PER_FRAME = 60;

// Puts a long list on screen a slice per frame, so that hundreds of rows never hold the
// window in one long task. A reload starts with as many rows as were shown, so the reader's
// scroll position survives it. The rows are replaced whole, never edited, so they stay raw.
export function showInSlices(vm, key, rows) {
  cancelAnimationFrame(vm.sliceFrame);
  let shown = Math.max(0, (vm.data[key]?.length ?? 0) - ROWS_PER_FRAME);
  const step = () => {
    shown = Math.min(rows.length, shown + ROWS_PER_FRAME);
    vm.setData({ [key]: markRaw(rows.slice(0, shown)) });
    if (shown < rows.length) vm.sliceFrame = requestAnimationFrame(step);
  };
  step();
}

export function stopSlices(vm) {
  cancelAnimationFrame(vm.sliceFrame);
}
