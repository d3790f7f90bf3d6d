// Keeps an element from scrolling while at least one popup asks for it, and gives it
// back its own overflow style when the last one lets go.
const locks = new Map();

export function lockScroll(element) {
  const lock = locks.get(element);
  if (lock) {
    lock.count += 1;
    return;
  }
  locks.set(element, { count: 1, overflow: element.style.overflow });
  element.style.overflow = 'hidden';
}

export function unlockScroll(element) {
  const lock = locks.get(element);
  if (!lock) return;
  lock.count -= 1;
  if (lock.count > 0) return;
  locks.delete(element);
  element.style.overflow = lock.overflow;
}
