import config from '../../../core/config.js';
import { usersApi } from '../../../api/users.js';
import { describeCalls } from './call_table.js';

const route = { mobile: '138', follow: 'x' };

describeCalls('users', usersApi, [
  ['the login code', (api) => api.loginQrCode(), 'POST api', 'home_uni/scan_login_qrcode', { type: config.type }],
  ['the scan\'s result', (api) => api.loginScanResult('k1'), 'POST api', 'home_uni/scan_login_result', { scan_key: 'k1', type: config.type }],
  ['the profile', (api) => api.detail(), 'GET api', 'users/detail', undefined],
  ['a profile change', (api) => api.update({ nickname: '乙' }), 'POST api', 'users/update', { nickname: '乙' }],
  ['logging out', (api) => api.logout(), 'POST api', 'users/logout', undefined],
  ['a practice setting', (api) => api.reportSetting('auto_next', 0), 'POST api', 'users/user_app_setting', { event: 'auto_next', value: 0 }],
  ['the accounts', (api) => api.accounts(route), 'POST api', 'users/multiple_account_login', route],
  ['choosing one', (api) => api.chooseAccount(route, 'u2'), 'POST api', 'users/multiple_account_login', { ...route, uid: 'u2' }],
]);
