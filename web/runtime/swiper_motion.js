// Geometry of the swiper: where item i sits, in item widths, for a (fractional)
// position of the strip. Looping places every item at its shortest distance.
export const SWIPER_KEY = Symbol('tvr swiper');

export function wrapIndex(index, count) {
  return count > 0 ? ((index % count) + count) % count : 0;
}

export function itemOffset(index, position, count, circular) {
  const d = index - position;
  if (!circular || count < 2) return d;
  const wrapped = ((d % count) + count) % count;
  return wrapped >= count / 2 ? wrapped - count : wrapped;
}

// Without looping, dragging past either end moves the strip at a fraction of the finger.
export function dragPosition(from, fingerShift, count, circular) {
  const p = from - fingerShift;
  if (circular) return p;
  const last = Math.max(0, count - 1);
  if (p < 0) return p * 0.35;
  if (p > last) return last + (p - last) * 0.35;
  return p;
}

// Where a released drag settles: one item on when the drag went far or fast enough.
export function settleIndex({ from, dx, width, velocity, count, circular }) {
  const base = Math.round(from);
  let target = base;
  if (dx <= -width * 0.18 || velocity < -0.4) target = base + 1;
  else if (dx >= width * 0.18 || velocity > 0.4) target = base - 1;
  return circular ? target : Math.min(Math.max(target, 0), Math.max(0, count - 1));
}

// The loop target closest to `position` that shows item `index`.
export function nearestLoopTarget(index, position, count) {
  return index + Math.round((position - index) / count) * count;
}

export const easeOut = (t) => 1 - (1 - t) ** 3;
