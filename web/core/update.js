// The application update check. The desktop shell has no application installer, so the check
// reports "not supported" and never blocks; new versions are announced by the home screen instead.
import { showToast } from '@/runtime';

const NOT_SUPPORTED = Object.freeze({ supported: false, hasUpdate: false, blocking: false });

let checkedThisSession = false;
let checkUnderway = null;

const toast = (title) => Promise.resolve(showToast({ title, icon: 'none' })).catch(() => {});

async function runCheck(manual) {
  try {
    if (manual) toast('当前平台无需检查原生更新');
    return { ...NOT_SUPPORTED };
  } catch (error) {
    if (manual) toast(error?.message || '检查更新失败');
    else console.warn('checkAppUpdate failed', error);
    return { ...NOT_SUPPORTED, error };
  }
}

export function checkAppUpdate({ manual = false, oncePerSession = true } = {}) {
  if (oncePerSession && !manual && checkedThisSession) {
    return Promise.resolve({ ...NOT_SUPPORTED, skipped: true });
  }
  checkedThisSession = true;
  if (!checkUnderway) {
    checkUnderway = runCheck(manual).finally(() => { checkUnderway = null; });
  }
  return checkUnderway;
}
