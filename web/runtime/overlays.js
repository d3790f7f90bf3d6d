// State of the runtime's overlays (toast/loading, modal dialogs, action sheet), drawn
// by the components in ./components and driven by the operations below.
import { reactive } from 'vue';
import { failResult, okResult, settle } from './callbacks.js';

export const toastState = reactive({ visible: false, kind: 'toast', title: '', icon: 'none', image: '', mask: false });
export const modalQueue = reactive([]);
export const sheetState = reactive({ current: null });

// How long a toast stays when its caller names no duration; a loading indicator has none.
export const TOAST_DURATION_MS = 1500;

let toastTimer = null;

function openToast(kind, fields, duration) {
  clearTimeout(toastTimer);
  Object.assign(toastState, { visible: true, kind, ...fields });
  if (duration > 0) toastTimer = setTimeout(() => closeToast(kind), duration);
}

function closeToast(kind) {
  if (!toastState.visible || (kind && toastState.kind !== kind)) return;
  clearTimeout(toastTimer);
  toastState.visible = false;
}

export function showToast(options = {}) {
  return settle(options, () => {
    const { title = '', icon = 'success', image = '', duration = TOAST_DURATION_MS, mask = false } = options;
    openToast('toast', { title: String(title), icon, image, mask: Boolean(mask) }, Number(duration));
    return okResult('showToast');
  });
}

export function hideToast(options = {}) {
  return settle(options, () => {
    closeToast('toast');
    return okResult('hideToast');
  });
}

export function showLoading(options = {}) {
  return settle(options, () => {
    openToast('loading', { title: String(options.title ?? ''), icon: 'loading', image: '', mask: Boolean(options.mask) }, 0);
    return okResult('showLoading');
  });
}

export function hideLoading(options = {}) {
  return settle(options, () => {
    closeToast('loading');
    return okResult('hideLoading');
  });
}

// Dialogs asked for while one is open wait their turn.
export function showModal(options = {}) {
  return settle(options, () => new Promise((resolve) => {
    modalQueue.push({
      title: String(options.title ?? ''),
      content: String(options.content ?? ''),
      showCancel: options.showCancel !== false,
      cancelText: options.cancelText || '取消',
      confirmText: options.confirmText || '确定',
      cancelColor: options.cancelColor || '#000000',
      confirmColor: options.confirmColor || '#3D79F4',
      editable: Boolean(options.editable),
      placeholderText: String(options.placeholderText ?? ''),
      input: options.editable ? String(options.content ?? '') : '',
      answer(confirm, content) {
        modalQueue.shift();
        resolve(okResult('showModal', { confirm, cancel: !confirm, ...(this.editable ? { content } : {}) }));
      },
    });
  }));
}

export function showActionSheet(options = {}) {
  return settle(options, () => new Promise((resolve, reject) => {
    sheetState.current?.answer(-1);
    sheetState.current = {
      title: String(options.title ?? ''),
      itemList: (options.itemList || []).map(String),
      itemColor: options.itemColor || '#000000',
      answer(tapIndex) {
        if (sheetState.current === this) sheetState.current = null;
        if (tapIndex < 0) reject(failResult('showActionSheet', 'cancel'));
        else resolve(okResult('showActionSheet', { tapIndex }));
      },
    };
  }));
}
