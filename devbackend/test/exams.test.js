import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBackend, api, wxcx, activate, signIn } from './helpers.js';

const ctx = useBackend();
const exam = (path, fields) => api(ctx.backend, `simulated_examination_papers/${path}`, fields);

test('subject list: the current exam\'s papers, best score or none, links to the detail with year where there is one', async () => {
  const device = await activate(ctx.backend);
  const { json } = await exam('examination_subjects', device);
  assert.equal(json.examination_name, '执业药师（西药） 模拟考场');
  assert.deepEqual(json.examination_subjects.map((s) => [s.name, s.score_content, s.url]), [
    ['药学专业知识（一）', '最高分：86分', 'app://simulated_examination_paper/detail?examination_config_id=501&year=2023'],
    ['药事管理与法规', '最高分：100分', 'app://simulated_examination_paper/detail?examination_config_id=502'],
    ['药学综合知识与技能', '最高分：58分', 'app://simulated_examination_paper/detail?examination_config_id=503'],
  ]);
});

test('paper detail: attempts newest first with resume or result links; the open one is resumed by the button', async () => {
  const device = await activate(ctx.backend);
  const { json } = await exam('details', { ...device, examination_config_id: 501, year: 2023 });
  assert.equal(json.error_code, 0);
  assert.deepEqual([json.examination_name, json.subject_name, json.total_scores, json.pass_scores, json.total_duration, json.day_number],
    ['2023年药学专业知识（一）', '药学专业知识（一）', 120, 72, 150, 3]);
  assert.equal(json.question_types.length, 4);
  const resume = 'app://questions/list?method=simulated_examination_questions&exam_mode=3&examination_config_id=501&examination_paper_id=9002';
  assert.deepEqual(json.examination_papers, [
    { examination_date: '2026-12-14 20:05', status: 2, score: 0, url: resume },
    { examination_date: '2026-12-01 09:30', status: 1, score: 86, url: 'app://simulated_examination_paper/complete_result?examination_paper_id=9001' },
  ]);
  assert.deepEqual([json.url, json.bnt_text], [resume, '继续考试']);

  const unknown = await exam('details', { ...device, examination_config_id: 999 });
  assert.deepEqual([unknown.json.error_code, unknown.json.error_reason], [1, '试卷不存在']);
});

test('starting an attempt opens one and resumes it instead of opening a second', async () => {
  const user = await signIn(ctx.backend);
  const before = await exam('details', { ...user, examination_config_id: 601 });
  assert.deepEqual([before.json.examination_papers, before.json.url, before.json.bnt_text, 'pass_scores' in before.json], [[], '', '开始考试', true]);

  const first = await exam('start_exam', { ...user, examination_config_id: 601 });
  assert.match(first.json.url, /^app:\/\/questions\/list\?method=simulated_examination_questions&exam_mode=3&examination_config_id=601&examination_paper_id=9101$/);
  const again = await exam('start_exam', { ...user, examination_config_id: 601 });
  assert.equal(again.json.url, first.json.url);
  const after = await exam('details', { ...user, examination_config_id: 601 });
  assert.deepEqual(after.json.examination_papers.map((a) => [a.status, a.url]), [[2, first.json.url]]);
  assert.deepEqual([after.json.url, after.json.bnt_text], [first.json.url, '继续考试']);

  const guest = await activate(ctx.backend);
  assert.equal((await exam('start_exam', { ...guest, examination_config_id: 601 })).json.error_code, -100);
  assert.equal((await exam('start_exam', { ...user, examination_config_id: 7 })).json.error_code, 1);
});

test('check before a new attempt: the paper to start, with a message only for papers with a daily limit', async () => {
  const user = await signIn(ctx.backend);
  const limited = await exam('check_paper_last', { ...user, examination_paper_id: 9001 });
  assert.deepEqual([limited.json.error_code, limited.json.params, limited.json.message], [0, 501, '每天每个科目只能进行3次考试，确定开始新的考试吗？']);
  const free = await exam('check_paper_last', { ...user, examination_paper_id: 9003 });
  assert.deepEqual([free.json.params, 'message' in free.json], [502, false]);
  assert.equal((await exam('check_paper_last', { ...user, examination_paper_id: 1 })).json.error_code, 1);
});

test('exam result: figures, per-type rows, advice inputs; full marks without points; an open attempt has none', async () => {
  const device = await activate(ctx.backend);
  const { json } = await exam('complete_result_v2', { ...device, examination_paper_id: 9001 });
  assert.deepEqual(
    [json.title, json.subject_name, json.total_duration, json.score, json.total_scores, json.pass_scores, json.type],
    ['2023年药学专业知识（一） 成绩', '药学专业知识（一）', 150, 86, 120, 72, 1],
  );
  assert.equal(json.error_chapter_points, '药物的结构与作用、药物固体制剂');
  assert.deepEqual(json.question_types[1], { style_name: '配伍选择题', right_num: 24, total_nums: 60, total_score: 24 });
  assert.deepEqual([json.right_num, json.error_num, json.un_finish_num], [62, 50, 8]);
  assert.equal(json.recommend.title, 'AI专属题库');
  assert.match(json.banner_image, /^data:image\/svg\+xml;base64,/);
  assert.deepEqual([json.left_bnt_text, json.left_bnt_url, json.right_bnt_text, json.right_bnt_url], ['再考一次', 'restart', '分享成绩', 'share']);

  const full = await exam('complete_result_v2', { ...device, examination_paper_id: 9003 });
  assert.deepEqual([full.json.score, full.json.total_scores, full.json.error_chapter_points, 'recommend' in full.json, 'pass_scores' in full.json], [100, 100, '', false, false]);
  assert.equal((await exam('complete_result_v2', { ...device, examination_paper_id: 9004 })).json.type, 36);
  const open = await exam('complete_result_v2', { ...device, examination_paper_id: 9002 });
  assert.deepEqual([open.json.error_code, open.json.error_reason], [1, '本场考试尚未交卷']);
});

test('practice result: a paper scores with restart and share, a point has one button, a chapter two; cards link back', async () => {
  const device = await activate(ctx.backend);
  const result = (fields) => api(ctx.backend, 'questions/node_result_v3', { ...device, ...fields }).then((r) => r.json);
  const paper = await result({ method: 'year_questions', paper_id: 2123, course_id: 21 });
  assert.deepEqual([paper.is_paper, paper.right_num, paper.total_scores, paper.pass_scores], [1, 72, 120, 72]);
  assert.deepEqual([paper.left_button_url, paper.right_button_url], ['restart', 'share']);
  assert.deepEqual([paper.error_num, paper.un_finish_num], [3, 2]);
  assert.deepEqual(paper.cards.map((c) => c.status), [1, 1, 0, 2, 1, -1, 1, 0, -1, 1]);
  assert.equal(paper.cards[2].url, 'app://questions/list?method=year_questions&paper_id=2123&course_id=21&exam_mode=5&answer_position=3');

  const point = await result({ method: 'chapter_point_questions', chapter_point_id: 11 });
  assert.deepEqual([point.is_paper, point.right_num, point.right_rate, point.left_button_text, point.right_button_text], [0, 5, 50, '返回题库', '']);
  const chapter = await result({ method: 'chapter_questions', chapter_menu_id: 1, course_id: 1 });
  assert.deepEqual([chapter.left_button_url, chapter.right_button_url], ['restart', 'app://home']);
  assert.equal((await result({})).error_code, 1);
});

test('daily result: a first exercise, a rise, a fall and an equal rate; the analysis link keeps the exercise', async () => {
  const device = await activate(ctx.backend);
  const result = (paramData) => wxcx(ctx.backend, 'questions/node_result', { sid: device.sid, method: 'daily_exercise_questions', exam_mode: 7, param_data: paramData }).then((r) => r.json);
  const rates = async (name) => {
    const json = await result(name);
    return [json.current_daily_exercise_rate, json.last_daily_exercise_rate, json.is_high_standard];
  };
  assert.deepEqual(await rates('daily_first'), [80, -1, true]);
  assert.deepEqual(await rates('daily_rise'), [70, 50, true]);
  assert.deepEqual(await rates('daily_fall'), [50, 70, false]);
  assert.deepEqual(await rates('daily_equal'), [60, 60, false]);
  const first = await result('daily_first');
  assert.equal(first.analysis_url, 'app://questions/daily_exercise_analysis?param_data=daily_first&exam_mode=7');
  assert.equal(first.examination_btn_guide_text, '达标啦，去模拟考试检验一下');
  assert.equal((await result('daily_fall')).examination_btn_guide_text, '');
  assert.match(first.rate_tip_text.text_xcx_html, /<b>继续保持<\/b>/);
});

test('daily result of a practice set\'s own token: first exercise, then rise, fall and equal in turn, per session', async () => {
  const [one, two] = [await activate(ctx.backend), await activate(ctx.backend)];
  const last = async (device) => (await wxcx(ctx.backend, 'questions/node_result', { sid: device.sid, method: 'daily_exercise_questions', param_data: 'eyJzZXQiOjF9' })).json;
  const seen = [];
  for (let i = 0; i < 5; i += 1) seen.push((await last(one)).last_daily_exercise_rate);
  assert.deepEqual(seen, [-1, 50, 70, 60, 50]);
  assert.equal((await last(two)).last_daily_exercise_rate, -1);
  assert.equal((await wxcx(ctx.backend, 'questions/node_result', { sid: one.sid, param_data: 'daily_first' })).json.error_code, 1);
});
