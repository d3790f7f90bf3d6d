// Clipboard through the async clipboard interface, falling back to the copy command
// where that interface is missing or refused (e.g. an unfocused document).
import { failResult, okResult, settle } from './callbacks.js';

function copyWithCommand(text) {
  const area = document.createElement('textarea');
  area.value = text;
  area.setAttribute('readonly', '');
  area.style.cssText = 'position:fixed;top:-1000px;opacity:0';
  document.body.appendChild(area);
  area.select();
  const copied = document.execCommand?.('copy');
  area.remove();
  if (!copied) throw new Error('copy command refused');
}

export function hasClipboard() {
  return Boolean(globalThis.navigator?.clipboard?.writeText || globalThis.document?.queryCommandSupported?.('copy'));
}

export function setClipboardData(options = {}) {
  return settle(options, async () => {
    const data = String(options.data ?? '');
    try {
      await navigator.clipboard.writeText(data);
    } catch {
      try {
        copyWithCommand(data);
      } catch (raw) {
        throw failResult('setClipboardData', raw.message, { raw });
      }
    }
    return okResult('setClipboardData', { data });
  });
}

export function getClipboardData(options = {}) {
  return settle(options, async () => {
    try {
      return okResult('getClipboardData', { data: await navigator.clipboard.readText() });
    } catch (raw) {
      throw failResult('getClipboardData', raw?.message || 'unavailable', { raw });
    }
  });
}
