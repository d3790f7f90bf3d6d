// Addresses handed to and shown by the web-page screen.
import { WEBVIEW_ROUTE } from '@/core/navigation';

export function webviewRoute(address) {
  return `${WEBVIEW_ROUTE}?url=${encodeURIComponent(address)}`;
}

// Pages opened inside the client carry the share attribution the client arrived with.
export function withShareHistoryId(address, shareHistoryId) {
  if (!shareHistoryId || address.includes('share_history_id')) return address;
  return `${address}${address.includes('?') ? '&' : '?'}share_history_id=${shareHistoryId}`;
}

// Only web pages are shown: any other scheme (javascript:, data:, app links) would run
// inside or replace the client itself.
export function isWebAddress(address) {
  return /^https?:\/\/[^\s]/i.test(address);
}
