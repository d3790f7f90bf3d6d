// The home screen: the current exam with its entries, the banners, the exam's menus, and
// the check for a newer client.
import { requestLayer } from './request_layer';

export function homeApi(request = requestLayer) {
  const get = (path, params) => request.getApiRequest(path, params);
  return {
    // `examId`: the exam kept on the device, sent only when there is one.
    index: (examId) => get('home_uni/index', examId > 0 ? { examination_id: examId } : {}),
    banners: () => get('banners/index', { type: 1 }),
    examMenus: () => get('home_uni/exam_menu'),
    // `params`: the client's version and channel (`checkUpdateParams`).
    checkUpdate: (params) => get('home_uni/check_update_v2', params),
  };
}

export const home = homeApi();
