// Practice screens switch to their desktop layout on a window at least this wide.
import { getWindowInfo } from '@/runtime';

export const DESKTOP_LAYOUT_MIN_WIDTH = 960;

export function windowWidthOf(info) {
  return info?.windowWidth || info?.screenWidth || 0;
}

export function isDesktopLayout(info = getWindowInfo()) {
  return windowWidthOf(info) >= DESKTOP_LAYOUT_MIN_WIDTH;
}
