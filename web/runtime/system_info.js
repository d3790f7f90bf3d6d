// Window and system information, and the debounced window-resize event.
const RESIZE_DEBOUNCE_MS = 50;

// Height taken by the runtime's bars on the current page, so that windowHeight is
// the height left to the page itself. Set by the app shell.
let chromeHeight = () => 0;
export function setChromeHeight(measure) {
  chromeHeight = measure;
}

function osFromUserAgent(ua) {
  const mac = /Mac OS X (\d+[._\d]*)/.exec(ua);
  if (mac) return { platform: 'mac', system: `macOS ${mac[1].replace(/_/g, '.')}`, brand: 'Apple', model: 'Mac' };
  const win = /Windows NT (\d+\.\d+)/.exec(ua);
  if (win) return { platform: 'windows', system: `Windows ${win[1]}`, brand: '', model: 'PC' };
  if (/Linux/.test(ua)) return { platform: 'linux', system: 'Linux', brand: '', model: 'PC' };
  return { platform: 'unknown', system: '', brand: '', model: '' };
}

export function getWindowInfo() {
  const windowWidth = window.innerWidth;
  const windowHeight = Math.max(0, window.innerHeight - chromeHeight());
  return {
    pixelRatio: window.devicePixelRatio || 1,
    windowWidth,
    windowHeight,
    screenWidth: window.screen?.width || windowWidth,
    screenHeight: window.screen?.height || window.innerHeight,
    statusBarHeight: 0,
    safeArea: { left: 0, right: windowWidth, top: 0, bottom: windowHeight, width: windowWidth, height: windowHeight },
    safeAreaInsets: { top: 0, right: 0, bottom: 0, left: 0 },
  };
}

export function getSystemInfoSync() {
  return { ...osFromUserAgent(navigator.userAgent || ''), language: navigator.language || 'zh-CN', ...getWindowInfo() };
}

const listeners = new Set();
let timer = null;

function announce() {
  const { windowWidth, windowHeight } = getWindowInfo();
  for (const cb of [...listeners]) {
    try {
      cb({ size: { windowWidth, windowHeight } });
    } catch (err) {
      console.error('window resize listener failed', err);
    }
  }
}

function onResizeEvent() {
  clearTimeout(timer);
  timer = setTimeout(announce, RESIZE_DEBOUNCE_MS);
}

export function onWindowResize(cb) {
  if (!listeners.size) window.addEventListener('resize', onResizeEvent);
  listeners.add(cb);
}

export function offWindowResize(cb) {
  listeners.delete(cb);
  if (!listeners.size) window.removeEventListener('resize', onResizeEvent);
}
