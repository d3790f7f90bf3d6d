// The exam switch: asks the backend to change the user's exam (falling back to the second
// endpoint when the first is unknown), keeps the new exam on the device and leaves for
// the page the backend names.
import { showLoading, hideLoading } from '@/runtime';
import { catalogue } from '@/api/catalogue';
import { isSuccess, errorJumpLink } from '@/core/envelope';
import { STORAGE_KEYS, setStorage } from '@/core/storage';
import { dropStartPicture } from '@/core/start_picture';
import { navigateByUrl, goLogin } from '@/core/navigation';
import { showToast } from '@/core/utils';
import {
  currentExamFrom, needsSecondEndpoint, switchDestination, switchParams,
} from './switch_rules';

// The reply's sid is already the session: the request layer keeps it.
function finishSwitch(reply, examinationId, name) {
  const exam = currentExamFrom(reply, examinationId, name);
  // The next start opens the new exam's home, so the old one's picture goes.
  if (exam.id !== null) {
    setStorage(STORAGE_KEYS.currentExaminationId, exam.id);
    dropStartPicture();
  }
  if (exam.name !== null) setStorage(STORAGE_KEYS.currentExaminationName, exam.name);
  const destination = switchDestination(reply);
  if (destination.login) goLogin(destination.login);
  else navigateByUrl(destination.link, { replace: true });
}

// One switcher per screen: a second request while one runs is ignored.
export function createExamSwitcher({ onBusyChange = () => {} } = {}) {
  let busy = false;
  return async function changeExamination({ examinationId, name, src, backUrl }) {
    if (busy) return;
    busy = true;
    onBusyChange(true);
    showLoading({ title: '加载中...', mask: true });
    try {
      const params = switchParams({ examinationId, src, backUrl });
      let res = await catalogue.switchExam(params);
      if (needsSecondEndpoint(res)) res = await catalogue.switchExamSecond(params);
      const reply = res.data;
      if (reply === null || typeof reply !== 'object') {
        showToast('切换考试接口返回异常');
      } else if (isSuccess(reply)) {
        finishSwitch(reply, examinationId, name);
      } else {
        showToast(reply.error_reason || '切换考试失败');
        // A -99/-100 link is followed by the request layer already.
        if (reply.error_url && !errorJumpLink(reply)) navigateByUrl(reply.error_url, { replace: true, requireLogin: false });
      }
    } finally {
      busy = false;
      onBusyChange(false);
      hideLoading();
    }
  };
}
