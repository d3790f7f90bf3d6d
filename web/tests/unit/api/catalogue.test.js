import { afterEach, expect, it, vi } from 'vitest';
import { catalogueApi } from '../../../api/catalogue.js';
import { describeCalls, fakeRequestLayer } from './call_table.js';

const query = { course_id: '11', title: '内科' };
const switching = { examination_id: 7, src: 'home' };

afterEach(() => vi.restoreAllMocks());

describeCalls('catalogue', (layer) => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
  return catalogueApi(layer);
}, [
  ['the category tree', (api) => api.categories(), 'GET wxcx', 'categories/menu_v2', undefined],
  ['the exam search', (api) => api.searchExams('护士'), 'GET wxcx', 'examinations/index', { name: '护士' }],
  ['switching the exam', (api) => api.switchExam(switching), 'GET api', 'home/change_examination_code1_v4', switching],
  ['switching it where only the second path is known', (api) => api.switchExamSecond(switching), 'GET api', 'home/change_examination_code2_v4', switching],
  ['the question banks', (api) => api.questionBanks(), 'GET api', 'home/exam_menu_v6', undefined],
  ['the courses', (api) => api.courses(query), 'POST api', 'courses/list_v5', query],
  ['a course\'s past papers', (api) => api.coursePapers(query), 'POST api', 'courses/list_old_exam', query],
  ['the chapters', (api) => api.chapters(query), 'POST api', 'chapter_menus/index_v5', query],
  ['a chapter\'s past papers', (api) => api.chapterPapers(query), 'POST api', 'chapter_menus/list_old_exam', query],
]);

it('logs each switch reply with the path that gave it', async () => {
  const log = vi.spyOn(console, 'log').mockImplementation(() => {});
  const { layer } = fakeRequestLayer();
  await catalogueApi(layer).switchExamSecond(switching);
  expect(log).toHaveBeenCalledWith('[switch-exam]', 'home/change_examination_code2_v4', undefined, { error_code: 0 });
});
