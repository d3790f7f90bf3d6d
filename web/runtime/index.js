// Everything screens and core services use from the runtime.
export { request } from './request.js';
export { uploadFile } from './upload.js';
export { chooseImage } from './image_picker.js';
export { showToast, hideToast, showLoading, hideLoading, showModal, showActionSheet } from './overlays.js';
export { getStorageSync, setStorageSync, removeStorageSync, clearStorageSync } from './storage.js';
export { setClipboardData, getClipboardData } from './clipboard.js';
export { getSystemInfoSync, getWindowInfo, onWindowResize, offWindowResize } from './system_info.js';
export { navigateTo, redirectTo, reLaunch, switchTab, navigateBack, getCurrentPages, preloadPage } from './navigation.js';
export {
  setNavigationBarTitle,
  setNavigationBarColor,
  startPullDownRefresh,
  stopPullDownRefresh,
  pageScrollTo,
} from './page_controls.js';
export { sharePage, authorizeUser } from './page_behaviours.js';
export { nextTick } from 'vue';
