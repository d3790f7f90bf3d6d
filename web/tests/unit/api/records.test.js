import { recordsApi } from '../../../api/records.js';
import { describeCalls } from './call_table.js';

describeCalls('records', recordsApi, [
  ['the tabs', (api) => api.tabs({ type: 2 }), 'POST api', 'user_questions/tab_list_v2', { type: 2 }],
  ['a tab\'s menu', (api) => api.menu({ type: 2, tab: 1 }), 'POST api', 'user_questions/menu_v3', { type: 2, tab: 1 }],
]);
