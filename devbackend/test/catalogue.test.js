import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBackend, api, wxcx, activate } from './helpers.js';

const ctx = useBackend();
const get = { method: 'GET' };

test('the category tree has a group tree, a group without exams and a plain exam list', async () => {
  const device = await activate(ctx.backend);
  const { json } = await wxcx(ctx.backend, 'categories/menu_v2', { sid: device.sid }, get);
  assert.equal(json.error_code, 0);
  assert.deepEqual(json.my_menus, [{ examination_id: 101, name: '执业药师（西药）' }]);
  const [medical, construction] = json.menus;
  assert.ok(medical.sub_menus.every((group) => Array.isArray(group.sub_menus)), 'groups');
  const lonely = medical.sub_menus.find((group) => group.sub_menus.length === 0);
  assert.deepEqual([lonely.examination_id, lonely.cid, lonely.name], [103, 103, '主管药师']);
  assert.ok(construction.sub_menus.every((exam) => exam.sub_menus === undefined && exam.examination_id > 0), 'plain exams');
});

test('search finds exams by part of the name, and nothing for an unknown name', async () => {
  const device = await activate(ctx.backend);
  const found = await wxcx(ctx.backend, 'examinations/index', { sid: device.sid, name: '建造师' }, get);
  assert.deepEqual(found.json.examinations.map((e) => e.id), [201, 202]);
  const none = await wxcx(ctx.backend, 'examinations/index', { sid: device.sid, name: '飞行员' }, get);
  assert.deepEqual([none.json.error_code, none.json.examinations], [0, []]);
});

test('switching exam: the first endpoint replies 404 with an envelope for an exam only the second knows', async () => {
  const device = await activate(ctx.backend);
  const params = { ...device, examination_id: 203, is_back_data: 0, src: 'home' };
  const first = await api(ctx.backend, 'home/change_examination_code1_v4', params, get);
  assert.deepEqual([first.status, first.json.error_code], [404, 404]);
  assert.match(first.json.error_reason, /404/);
  const second = await api(ctx.backend, 'home/change_examination_code2_v4', params, get);
  assert.deepEqual([second.status, second.json.error_code, second.json.current_examination_id, second.json.error_url], [200, 0, 203, '']);
  const home = await api(ctx.backend, 'home_uni/index', device, get);
  assert.equal(home.json.current_examination_name, '一级造价工程师');
  const tree = await wxcx(ctx.backend, 'categories/menu_v2', { sid: device.sid }, get);
  assert.deepEqual(tree.json.my_menus.map((m) => m.examination_id), [203, 101]);
});

test('switching exam hands back back_url as error_url and refuses unknown exams', async () => {
  const device = await activate(ctx.backend);
  const back = await api(ctx.backend, 'home/change_examination_code1_v4', { ...device, examination_id: 201, back_url: '/pages/exam_menu/index' }, get);
  assert.deepEqual([back.json.error_code, back.json.error_url, back.json.current_examination_name], [0, '/pages/exam_menu/index', '一级建造师（建筑工程）']);
  assert.deepEqual((await api(ctx.backend, 'home_uni/exam_menu', device, get)).json.exam_menus.map((m) => m.id), [2101, 2102, 2103]);
  const unknown = await api(ctx.backend, 'home/change_examination_code2_v4', { ...device, examination_id: 999 }, get);
  assert.notEqual(unknown.json.error_code, 0);
});

test('banks include chapter points, a link-only bank, one without desc and one with only a course id', async () => {
  const device = await activate(ctx.backend);
  const { json } = await api(ctx.backend, 'home/exam_menu_v6', device, get);
  const [chapters, papers, noDesc, courseOnly] = json.exam_menus;
  assert.ok(chapters.list.every((p) => p.chapter_point_url.startsWith('app://questions/list?') && p.all_num >= p.do_num));
  assert.match(papers.url, /^app:\/\/courses\/old_exam\?/);
  assert.deepEqual([noDesc.desc, noDesc.total_num, noDesc.question_num, noDesc.do_num], [undefined, 0, 80, 5]);
  assert.deepEqual([courseOnly.url, courseOnly.list, courseOnly.course_id], [undefined, undefined, 1104]);
});

test('courses, chapters and past papers follow each other by their links', async () => {
  const device = await activate(ctx.backend);
  const query = (url) => Object.fromEntries(new URL(url.replace('app://', 'http://x/')).searchParams);
  const courses = await api(ctx.backend, 'courses/list_v5', { ...device, examination_id: 101, title: '精选课程' });
  assert.deepEqual(courses.json.courses.map((c) => c.all_num > 0), [true, false, false]);
  const chapters = await api(ctx.backend, 'chapter_menus/index_v5', { ...device, ...query(courses.json.courses[0].url) });
  assert.deepEqual(chapters.json.chapter_menus.map((c) => c.is_next), [1, 1, 0]);
  assert.ok(chapters.json.chapter_menus.every((c) => query(c.url).course_id === '11'));

  const oldCourses = await api(ctx.backend, 'courses/list_old_exam', { ...device, examination_id: 101 });
  const [withPositions, withoutPositions] = await Promise.all(oldCourses.json.courses.map((c) =>
    api(ctx.backend, 'chapter_menus/list_old_exam', { ...device, ...query(c.url) })));
  assert.deepEqual(withPositions.json.chapter_menus.map((p) => p.show_position), [0, 12, 0]);
  assert.equal(withPositions.json.not_exam_model, false);
  assert.ok(withoutPositions.json.chapter_menus.every((p) => !('show_position' in p)));
  assert.equal(withoutPositions.json.not_exam_model, true);
  const paper = withPositions.json.chapter_menus[1];
  assert.deepEqual([paper.all_num, paper.total_num, paper.right_num], [12, 40, 0]);
  assert.equal((await api(ctx.backend, 'chapter_menus/index_v5', { ...device, course_id: 999 })).json.error_code, 1);
});

test('daily practice subjects: the saved choice, trailing comma included, comes back checked', async () => {
  const device = await activate(ctx.backend);
  const before = await wxcx(ctx.backend, 'questions/daily_exercise_course', { sid: device.sid });
  assert.deepEqual(before.json.chapter_menus.map((c) => [c.id, c.checked]), [[3, true], [5, true], [7, false], [9, false]]);
  const saved = await wxcx(ctx.backend, 'questions/set_daily_exercise_course', { sid: device.sid, course_ids: '3,7,' });
  assert.equal(saved.json.error_code, 0);
  assert.ok(saved.json.error_reason);
  const after = await wxcx(ctx.backend, 'questions/daily_exercise_course', { sid: device.sid });
  assert.deepEqual(after.json.chapter_menus.filter((c) => c.checked).map((c) => c.id), [3, 7]);
  for (const courseIds of ['', ',', '3,42,']) {
    const refused = await wxcx(ctx.backend, 'questions/set_daily_exercise_course', { sid: device.sid, course_ids: courseIds });
    assert.notEqual(refused.json.error_code, 0, courseIds);
    assert.ok(refused.json.error_reason, courseIds);
  }
});

test('catalogue endpoints reply -100 without a valid session', async () => {
  const calls = [
    () => wxcx(ctx.backend, 'categories/menu_v2', {}, get),
    () => api(ctx.backend, 'home_uni/index', { sid: 'nope' }, get),
    () => api(ctx.backend, 'courses/list_v5', {}),
  ];
  for (const call of calls) assert.equal((await call()).json.error_code, -100);
});
