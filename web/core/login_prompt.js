// The confirm dialog shown when a feature needs a signed-in user.
import { goLogin } from './navigation';
import { showModalCb } from './utils';

export const LOGIN_PROMPT_TITLE = '需要登录才能使用';
export const LOGIN_PROMPT_LONG_TEXT = '您的做题记录和错题本将保存在账号中，下次回来还可以继续学习。未登录状态下无法存储任何刷题数据，一定会导致您的学习进度丢失，带来不好的体验。请登录后使用。';
export const LOGIN_PROMPT_SHORT_TEXT = '该功能需要登录后才能使用';

// Confirming logs in without a target, so the user lands on the home tab afterwards.
export function showLoginPrompt(text = LOGIN_PROMPT_LONG_TEXT) {
  showModalCb(LOGIN_PROMPT_TITLE, text, true, '立即登录', '取消', undefined, undefined, (confirmed) => {
    if (confirmed) goLogin();
  });
}
