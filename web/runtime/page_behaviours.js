// Behaviours every page has: the share button and the authorisation button.
import { activeRouter } from './active_router.js';
import { hasClipboard, setClipboardData } from './clipboard.js';
import { showToast } from './overlays.js';

function currentAddress() {
  const href = globalThis.location?.href;
  if (href) return href;
  return activeRouter().top.value?.url || '';
}

export async function sharePage() {
  const address = currentAddress();
  if (!hasClipboard()) {
    await showToast({ title: `分享内容已复制：${address}`, icon: 'none', duration: 2500 });
    return;
  }
  try {
    await setClipboardData({ data: address });
    await showToast({ title: '当前平台已复制分享链接', icon: 'none' });
  } catch {
    await showToast({ title: '当前平台暂不支持原生分享', icon: 'none' });
  }
}

// There is no account authorisation on the desktop: the page gets an empty reply
// in the usual shape, merged with whatever detail the tap carried.
export function authorizeUser(page, tapDetail, emit) {
  const carried = tapDetail !== null && typeof tapDetail === 'object' ? tapDetail : {};
  const event = {
    type: 'getuserinfo',
    detail: { rawData: '', signature: '', encryptedData: '', iv: '', userInfo: {}, ...carried },
  };
  if (typeof page?.getUserInfo === 'function') return page.getUserInfo(event);
  if (typeof page?.handleUserInfo === 'function') return page.handleUserInfo(event);
  return emit?.('getuserinfo', event);
}
