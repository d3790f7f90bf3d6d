// The launch page: activates the device, runs the once-per-session update check, then sends
// a signed-in user to the home tab and everyone else to login (which returns to home).
import { tryActivateDevice, getLastActivationErrorMessage } from '../../core/activation';
import { isLogin } from '../../core/device';
import { ROUTES, goHomeTab, goLogin } from '../../core/navigation';
import { updateShareId } from '../../core/share_attribution';
import { checkAppUpdate } from '../../core/update';
import { preloadPage } from '@/runtime';

export default {
  data: { initialized: false, starting: false },

  onLoad(query) {
    // Without a signed-in session the start most likely ends at login: its code loads while the
    // device is activated, so that login opens at once instead of after its empty page.
    if (!isLogin()) preloadPage(ROUTES.LOGIN);
    try {
      updateShareId(query);
    } catch (error) {
      console.log('updateShareId failed', error);
    }
    this.runStartFlow();
  },

  onShow() {
    if (!this.data.initialized) this.runStartFlow();
  },

  // A start page left before its flow ends sends the user nowhere.
  onUnload() {
    this.left = true;
  },

  async runStartFlow() {
    if (this.data.starting) return;
    this.setData({ initialized: true, starting: true });
    if (!(await tryActivateDevice())) {
      console.log('activate device precheck failed:', getLastActivationErrorMessage());
    }
    await checkAppUpdate({ manual: false, oncePerSession: true });
    if (!this.left) this.finishBoot();
  },

  finishBoot() {
    this.setData({ starting: false });
    if (isLogin()) goHomeTab();
    else goLogin();
  },
};
