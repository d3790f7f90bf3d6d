// Application-wide values that screens read for layout, created once at launch.
import { getCurrentPages, getWindowInfo, onWindowResize } from '@/runtime';

const FALLBACK_METRICS = Object.freeze({ navHeight: 64, navTop: 44, rate: 1, windowHeight: 667 });
const DEFAULTS = Object.freeze({ ...FALLBACK_METRICS, is_high_version: true });
const HEADER_ROW_HEIGHT = 32;
const DESIGN_WIDTH = 375;

const fallbackRecord = { ...DEFAULTS };
let liveRecord = null;

const numberOr = (value, fallback) => (typeof value === 'number' && Number.isFinite(value) ? value : fallback);

// The header row has no native button to measure, so its top is placed 24 px under the status bar.
export function computeHeaderMetrics(info = {}) {
  const statusBar = numberOr(info.statusBarHeight, numberOr(info.safeAreaInsets?.top, 20));
  const navTop = (statusBar || 20) + 24;
  return {
    navTop,
    navHeight: statusBar + HEADER_ROW_HEIGHT + 2 * (navTop - statusBar),
    rate: numberOr(info.windowWidth, DESIGN_WIDTH) / DESIGN_WIDTH,
    windowHeight: numberOr(info.windowHeight, 667),
  };
}

function applyHeaderMetrics(record) {
  try {
    Object.assign(record, computeHeaderMetrics(getWindowInfo()));
  } catch (error) {
    console.log('applyStatusHeight failed', error);
    Object.assign(record, FALLBACK_METRICS);
  }
}

function feedTopPageResize(res) {
  const pages = getCurrentPages();
  const vm = pages[pages.length - 1]?.$vm;
  if (typeof vm?.onResize === 'function') vm.onResize(res);
}

// Values that screens wrote on the fallback record before launch are carried over.
export function launchApp() {
  if (liveRecord) return liveRecord;
  liveRecord = { ...fallbackRecord };
  applyHeaderMetrics(liveRecord);
  onWindowResize(feedTopPageResize);
  return liveRecord;
}

export function getAppGlobals() {
  if (!liveRecord) return fallbackRecord;
  for (const [name, value] of Object.entries(DEFAULTS)) {
    if (liveRecord[name] === undefined || liveRecord[name] === null) liveRecord[name] = value;
  }
  return liveRecord;
}
