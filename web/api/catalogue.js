// What there is to practise: the category tree and the exam search, switching the user's
// exam, the exam's question banks, and the course, chapter and past-paper lists.
import { requestLayer } from './request_layer';

export function catalogueApi(request = requestLayer) {
  const post = (path, query) => request.postApiRequest(path, { ...query });
  // Each switch reply is logged with the path that gave it: some deployments know only the second.
  async function askSwitch(path, params) {
    const res = await request.getApiRequest(path, params);
    console.log('[switch-exam]', path, res.statusCode, res.data);
    return res;
  }
  return {
    categories: () => request.getRequest('categories/menu_v2'),
    searchExams: (name) => request.getRequest('examinations/index', { name }),
    // `params`: the switch's (`switchParams`).
    switchExam: (params) => askSwitch('home/change_examination_code1_v4', params),
    switchExamSecond: (params) => askSwitch('home/change_examination_code2_v4', params),
    questionBanks: () => request.getApiRequest('home/exam_menu_v6'),
    // The list screens hand over their whole query.
    courses: (query) => post('courses/list_v5', query),
    coursePapers: (query) => post('courses/list_old_exam', query),
    chapters: (query) => post('chapter_menus/index_v5', query),
    chapterPapers: (query) => post('chapter_menus/list_old_exam', query),
  };
}

export const catalogue = catalogueApi();
