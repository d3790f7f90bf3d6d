import { homeApi } from '../../../api/home.js';
import { describeCalls } from './call_table.js';

describeCalls('home', homeApi, [
  ['the home of the kept exam', (api) => api.index(12), 'GET api', 'home_uni/index', { examination_id: 12 }],
  ['the home without one', (api) => api.index(0), 'GET api', 'home_uni/index', {}],
  ['the banners', (api) => api.banners(), 'GET api', 'banners/index', { type: 1 }],
  ['the exam\'s menus', (api) => api.examMenus(), 'GET api', 'home_uni/exam_menu', undefined],
  ['the update check', (api) => api.checkUpdate({ version_code: 3 }), 'GET api', 'home_uni/check_update_v2', { version_code: 3 }],
]);
