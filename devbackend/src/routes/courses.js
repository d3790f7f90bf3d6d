// Course, chapter and past-paper lists, and the daily practice subjects.
import { ok, fail } from '../envelope.js';
import { findExam } from '../data/exams.js';
import { chaptersFor, coursesFor, oldExamCoursesFor, papersFor } from '../data/courses.js';

const examOf = ({ payload, session, store }) => (findExam(payload.examination_id) ?? store.currentExam(session)).id;

export const routes = [
  {
    family: 'api', method: 'POST', path: 'courses/list_v5', auth: 'device',
    handle: (ctx) => ok({ courses: coursesFor(examOf(ctx)) }),
  },
  {
    family: 'api', method: 'POST', path: 'courses/list_old_exam', auth: 'device',
    handle: (ctx) => ok({ courses: oldExamCoursesFor(examOf(ctx)) }),
  },
  {
    family: 'api', method: 'POST', path: 'chapter_menus/index_v5', auth: 'device',
    handle({ payload }) {
      const chapters = chaptersFor(payload.course_id);
      return chapters ? ok({ chapter_menus: chapters }) : fail(1, '课程不存在');
    },
  },
  {
    family: 'api', method: 'POST', path: 'chapter_menus/list_old_exam', auth: 'device',
    handle({ payload }) {
      const papers = papersFor(payload.course_id);
      return papers ? ok(papers) : fail(1, '课程不存在');
    },
  },
  {
    family: 'wxcx', method: 'POST', path: 'questions/daily_exercise_course', auth: 'device',
    handle: ({ session, store }) => ok({ chapter_menus: store.dailyCourses(session) }),
  },
  {
    family: 'wxcx', method: 'POST', path: 'questions/set_daily_exercise_course', auth: 'device',
    handle({ payload, session, store }) {
      const ids = String(payload.course_ids ?? '').split(',').filter(Boolean).map(Number);
      if (ids.length === 0) return fail(1, '请至少选择一个科目');
      const known = new Set(store.dailyCourses(session).map((c) => c.id));
      if (!ids.every((id) => known.has(id))) return fail(1, '科目不存在');
      store.setDailyCourses(session, ids);
      return ok({ error_reason: '设置成功，次日将根据所选科目出题' });
    },
  },
];
