// The signed-in user: the QR login, the profile, the practice settings the backend keeps,
// the account choice and logging out.
import config from '@/core/config';
import { requestLayer } from './request_layer';

export function usersApi(request = requestLayer) {
  const post = (path, params) => request.postApiRequest(path, params);
  return {
    loginQrCode: () => post('home_uni/scan_login_qrcode', { type: config.type }),
    loginScanResult: (scanKey) => post('home_uni/scan_login_result', { scan_key: scanKey, type: config.type }),
    detail: () => request.getApiRequest('users/detail'),
    update: (fields) => post('users/update', fields),
    logout: () => post('users/logout'),
    reportSetting: (event, value) => post('users/user_app_setting', { event, value }),
    // `params`: the account screen's query (`accountRequestFrom`); with a `uid` the choice.
    accounts: (params) => post('users/multiple_account_login', { ...params }),
    chooseAccount: (params, uid) => post('users/multiple_account_login', { ...params, uid }),
  };
}

export const users = usersApi();
