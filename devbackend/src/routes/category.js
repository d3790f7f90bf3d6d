// Exam choice: the category tree, the search and the two switch endpoints (the first
// does not know every exam and replies 404 for those, as the old endpoint does).
import { ok, fail, withStatus } from '../envelope.js';
import { CATEGORY_MENUS, findExam, searchExams } from '../data/exams.js';

function switchExam({ payload, session, store }, { knowsAll }) {
  const exam = findExam(payload.examination_id);
  if (!exam) return fail(1, '考试科目不存在');
  if (exam.secondSwitchOnly && !knowsAll) return withStatus(404, fail(404, '404 Not Found'));
  store.chooseExam(session, exam.id);
  return ok({
    current_examination_id: exam.id,
    current_examination_name: exam.name,
    error_url: String(payload.back_url ?? '').trim(),
  });
}

export const routes = [
  {
    family: 'wxcx', method: 'GET', path: 'categories/menu_v2', auth: 'device',
    handle({ session, store }) {
      const myMenus = store.context(session).myExamIds.map((id) => ({ examination_id: id, name: findExam(id).name }));
      return ok({ my_menus: myMenus, menus: structuredClone(CATEGORY_MENUS) });
    },
  },
  {
    family: 'wxcx', method: 'GET', path: 'examinations/index', auth: 'device',
    handle: ({ payload }) => ok({ examinations: searchExams(payload.name) }),
  },
  {
    family: 'api', method: 'GET', path: 'home/change_examination_code1_v4', auth: 'device',
    handle: (ctx) => switchExam(ctx, { knowsAll: false }),
  },
  {
    family: 'api', method: 'GET', path: 'home/change_examination_code2_v4', auth: 'device',
    handle: (ctx) => switchExam(ctx, { knowsAll: true }),
  },
];
