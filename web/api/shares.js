// Shares of the app: the detail of the share a practice promotion asks for.
import { requestLayer } from './request_layer';

export function sharesApi(request = requestLayer) {
  return {
    promotionDetail: () => request.postRequest('shares/applet_detail', { share_type: 42, share_source: 3, data: encodeURIComponent('{}') }),
  };
}

export const shares = sharesApi();
