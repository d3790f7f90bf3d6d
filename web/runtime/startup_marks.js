// Start-up marks: performance marks that the shell hands to the start-up benchmark when it is
// asked to; otherwise they cost a timestamp each. Every name is marked once per page life.
const marked = new Set();

export function markStartup(name) {
  if (marked.has(name)) return;
  marked.add(name);
  globalThis.performance?.mark?.(name);
}

// Runs `callback` once what the page holds now has been painted: after the next frame.
export function afterPaint(callback) {
  if (typeof requestAnimationFrame !== 'function') return;
  requestAnimationFrame(() => setTimeout(callback, 0));
}

// Marks `name` once what the page holds now has been painted.
export function markWhenPainted(name) {
  if (!marked.has(name)) afterPaint(() => markStartup(name));
}
