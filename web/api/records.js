// The user's own question records (wrong, collected, done): their tabs and the menu of a tab.
import { requestLayer } from './request_layer';

export function recordsApi(request = requestLayer) {
  return {
    // `query`: the records screen's route query.
    tabs: (query) => request.postApiRequest('user_questions/tab_list_v2', query),
    // `params`: the query with the chosen tab (`menuParams`).
    menu: (params) => request.postApiRequest('user_questions/menu_v3', params),
  };
}

export const records = recordsApi();
