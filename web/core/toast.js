// The utility toast: short, and it blocks touches while it shows. Screens call the
// runtime's own toast for the plain one.
import { showToast as runtimeToast } from '@/runtime';

export function showToast(title, icon = 'none', duration = 500) {
  return Promise.resolve(runtimeToast({ title, icon, duration, mask: true })).catch(() => {});
}
