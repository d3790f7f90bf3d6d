// The utility object that screens share: toasts and dialogs, links, addresses, pictures.
import { showModal as runtimeModal } from '@/runtime';
import { decryptByDES } from './des';
import { openExternalUrl } from './external_link';
import {
  ROUTES, urlMap, navigateByUrl, mapAppSchemeToRoute, goLogin, getLoginUrl, goHomeTab, goMineTab,
} from './navigation';
import { addClassToImgTags } from './rich_html';
import { normalizePageRouteOptions } from './route_options';
import { updateShareId } from './share_attribution';
import { showToast } from './toast';
import { parseUrl, buildUrl, setImageUrl } from './url';

const ignoreFailure = (promise) => Promise.resolve(promise).catch(() => {});

function modalOptions(title, content, showCancel, confirmText, cancelText, cancelColor, confirmColor) {
  return { title, content, showCancel, confirmText, cancelText, cancelColor, confirmColor };
}

export function showModal(title, content, showCancel = true, confirmText = '确定', cancelText = '取消',
  cancelColor = '#000000', confirmColor = '#3CC51F') {
  ignoreFailure(runtimeModal(modalOptions(title, content, showCancel, confirmText, cancelText, cancelColor, confirmColor)));
}

export function showModalCb(title, content, showCancel = true, confirmText = '确定', cancelText = '取消',
  cancelColor = '#000000', confirmColor = '#3CC51F', callback = () => {}) {
  ignoreFailure(Promise.resolve(runtimeModal(modalOptions(title, content, showCancel, confirmText, cancelText,
    cancelColor, confirmColor))).then((res) => callback(Boolean(res && res.confirm))));
}

const twoDigits = (n) => String(n).padStart(2, '0');

export function formatTime(date) {
  const d = date instanceof Date ? date : new Date(date);
  const day = [d.getFullYear(), twoDigits(d.getMonth() + 1), twoDigits(d.getDate())].join('/');
  const time = [d.getHours(), d.getMinutes(), d.getSeconds()].map(twoDigits).join(':');
  return `${day} ${time}`;
}

export function indexOf(list, value) {
  return Array.isArray(list) && list.includes(value);
}

export { showToast };

const util = {
  ROUTES,
  urlMap,
  navigateByUrl,
  mapAppSchemeToRoute,
  goLogin,
  getLoginUrl,
  goHomeTab,
  goMineTab,
  showToast,
  showModal,
  showModalCb,
  updateShareId,
  parseUrl,
  buildUrl,
  normalizePageRouteOptions,
  formatTime,
  indexOf,
  setImageUrl,
  addClassToImgTags,
  decryptByDES,
  openExternalUrl,
};

export default util;
