// The exam switch: asks the backend to change the user's exam (falling back to the second
// endpoint when the first is unknown), keeps the new exam on the device and leaves for
// the page the backend names.
import { showLoading, hideLoading } from '@/runtime';
import { getApiRequest } from '@/core/request';
import { setDeviceSid } from '@/core/device';
import { STORAGE_KEYS, setStorage } from '@/core/storage';
import { navigateByUrl, goLogin } from '@/core/navigation';
import { showToast } from '@/core/utils';
import {
  currentExamFrom, isSuccess, needsSecondEndpoint, switchDestination, switchParams,
} from './switch_rules';

const FIRST_ENDPOINT = 'home/change_examination_code1_v4';
const SECOND_ENDPOINT = 'home/change_examination_code2_v4';

async function askSwitch(endpoint, params) {
  const res = await getApiRequest(endpoint, params);
  console.log('[switch-exam]', endpoint, res.statusCode, res.data);
  return res;
}

function finishSwitch(answer, examinationId, name) {
  if (answer.sid) setDeviceSid(answer.sid);
  const exam = currentExamFrom(answer, examinationId, name);
  if (exam.id !== null) setStorage(STORAGE_KEYS.currentExaminationId, exam.id);
  if (exam.name !== null) setStorage(STORAGE_KEYS.currentExaminationName, exam.name);
  const destination = switchDestination(answer);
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
      let res = await askSwitch(FIRST_ENDPOINT, params);
      if (needsSecondEndpoint(res)) res = await askSwitch(SECOND_ENDPOINT, params);
      const answer = res.data;
      if (answer === null || typeof answer !== 'object') {
        showToast('切换考试接口返回异常');
      } else if (isSuccess(answer)) {
        finishSwitch(answer, examinationId, name);
      } else {
        showToast(answer.error_reason || '切换考试失败');
        if (answer.error_url) navigateByUrl(answer.error_url, { replace: true, requireLogin: false });
      }
    } finally {
      busy = false;
      onBusyChange(false);
      hideLoading();
    }
  };
}
