// The launch page: activates the device, runs the once-per-session update check, then sends
// a signed-in user to the home tab and everyone else to login (which returns to home).
import { tryActivateDevice, getLastActivationErrorMessage } from '../../core/activation';
import { isLogin } from '../../core/device';
import { goHomeTab, goLogin } from '../../core/navigation';
import { updateShareId } from '../../core/share_attribution';
import { checkAppUpdate } from '../../core/update';

export default {
  data: { bootDelay: 0, initialized: false, starting: false },

  onLoad(query) {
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

  onUnload() {
    clearTimeout(this.bootTimer);
  },

  async runStartFlow() {
    if (this.data.starting) return;
    this.setData({ initialized: true, starting: true });
    if (!(await tryActivateDevice())) {
      console.log('activate device precheck failed:', getLastActivationErrorMessage());
    }
    await checkAppUpdate({ manual: false, oncePerSession: true });
    this.bootTimer = setTimeout(() => this.finishBoot(), this.data.bootDelay);
  },

  finishBoot() {
    this.setData({ starting: false });
    if (isLogin()) goHomeTab();
    else goLogin();
  },
};
