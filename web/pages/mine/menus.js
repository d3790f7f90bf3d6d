// The fixed menus of the personal centre and settings, and the feedback page address.
import config from '@/core/config';
import { buildUrl } from '@/core/url';
import { buildApiCommonPayload } from '@/core/payload';
import { buildAgreementWebUrl } from '@/core/device';
import { ROUTES } from '@/core/navigation';
import { webviewRoute } from '../webview/address';

// Carries the session and a fresh timestamp, so it is built each time a menu is.
export function feedbackAddress() {
  const siteRoot = config.root.domain.replace(/\/$/, '');
  return buildUrl(`${siteRoot}/touch/complaint_suggestions`, buildApiCommonPayload());
}

export function mineMenus() {
  return [
    [
      // The record screen takes its title from the link, as it does from home's.
      { id: 'wrong_collect_2', name: '我的错题', url: 'app://user_questions/wrong_collect?type=2&title=我的错题' },
      { id: 'wrong_collect_1', name: '我的收藏', url: 'app://user_questions/wrong_collect?type=1&title=我的收藏' },
    ],
    [
      { id: 'settings', name: '设置', url: ROUTES.MINE_SETTINGS },
      { id: 'feedback', name: '反馈入口', url: webviewRoute(feedbackAddress()) },
    ],
  ];
}

export function settingsMenu(updateRowName) {
  return [
    { id: 'check_update', name: updateRowName, url: '' },
    { id: 'agreement_user', name: '用户协议', url: webviewRoute(buildAgreementWebUrl('user')) },
    { id: 'agreement_privacy', name: '隐私协议', url: webviewRoute(buildAgreementWebUrl('privacy')) },
    { id: 'feedback', name: '反馈入口', url: webviewRoute(feedbackAddress()) },
  ];
}
