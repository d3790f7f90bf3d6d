import { sharesApi } from '../../../api/shares.js';
import { describeCalls } from './call_table.js';

describeCalls('shares', sharesApi, [
  ['the promotion\'s share', (api) => api.promotionDetail(), 'POST wxcx', 'shares/applet_detail', { share_type: 42, share_source: 3, data: '%7B%7D' }],
]);
