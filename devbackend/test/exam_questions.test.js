import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBackend, api, signIn } from './helpers.js';

const ctx = useBackend();
const call = (path, fields) => api(ctx.backend, path, fields).then((reply) => reply.json);

// A new attempt at paper 601 (30 questions in windows of ten, 160 marks, 240 minutes).
async function startAttempt() {
  const user = await signIn(ctx.backend);
  const started = await call('simulated_examination_papers/start_exam', { ...user, examination_config_id: 601 });
  const route = Object.fromEntries(new URL(started.url.replace('app://', 'http://x/')).searchParams);
  return { user, route };
}

test('an attempt\'s windows are pages with the time left, numbered by the window asked', async () => {
  const { user, route } = await startAttempt();
  const first = await call('questions/list', { ...user, ...route, is_paging: 1 });
  assert.equal(first.error_code, 0);
  assert.deepEqual([first.current_page, first.total_page, first.total_entries, first.chapter_questions.length], [1, 3, 30, 10]);
  assert.equal(first.examination_name, '建筑工程管理与实务 模拟卷');
  assert.ok(first.remaining_time_exam > 240 * 60 - 5 && first.remaining_time_exam <= 240 * 60, String(first.remaining_time_exam));
  assert.equal(first.chapter_questions[0].examination_paper_id, Number(route.examination_paper_id));

  const third = await call('questions/list', { ...user, ...route, is_paging: 1, param_data: first.param_data, answer_position: 21 });
  assert.deepEqual([third.current_page, third.chapter_questions[0].index], [3, 20]);

  const unknown = await call('questions/list', { ...user, ...route, examination_paper_id: 9999 });
  assert.deepEqual([unknown.error_code, unknown.error_reason], [1, '考试记录不存在']);
});

test('the check counts what is not done; the hand-in scores by type, closes the attempt and leads to its result', async () => {
  const { user, route } = await startAttempt();
  const window = await call('questions/list', { ...user, ...route, is_paging: 1 });
  const params = { ...user, ...route, is_paging: 1, param_data: window.param_data };
  const [q1, q2, q3] = window.chapter_questions;
  const answer = (record, text) => call('questions/answer_question', { ...params, chapter_question_id: record.id, answer: text });
  await answer(q1, q1.answer);
  await answer(q2, q2.answer);
  await answer(q3, 'A');

  assert.equal((await call('simulated_examination_papers/submission_inspection', params)).not_done_num, 27);

  const handed = await call('simulated_examination_papers/hand_examination_paper', params);
  assert.equal(handed.url, `app://simulated_examination_paper/complete_result?examination_paper_id=${route.examination_paper_id}`);

  const result = await call('simulated_examination_papers/complete_result_v2', { ...user, examination_paper_id: route.examination_paper_id });
  assert.equal(result.error_code, 0);
  // 160 marks over 30 questions: two right in the first type are 11 marks.
  assert.deepEqual([result.score, result.right_num, result.error_num, result.un_finish_num], [11, 2, 1, 27]);
  assert.deepEqual(result.question_types.map((t) => [t.right_num, t.total_nums, t.total_score]), [[2, 20, 11], [0, 10, 0]]);
  assert.notEqual(result.error_chapter_points, '');

  const detail = await call('simulated_examination_papers/details', { ...user, examination_config_id: 601 });
  assert.deepEqual(detail.examination_papers.map((a) => [a.status, a.score]), [[1, 11]]);
  assert.equal(detail.bnt_text, '开始考试');

  const again = await call('simulated_examination_papers/hand_examination_paper', params);
  assert.deepEqual([again.error_code, again.error_reason], [1, '本场考试已交卷']);
  const reopened = await call('questions/list', { ...user, ...route, is_paging: 1 });
  assert.deepEqual([reopened.error_code, reopened.error_reason], [1, '本场考试已交卷']);
});

test('the check and the hand-in refuse a practice set and a token of another attempt', async () => {
  const { user, route } = await startAttempt();
  const practice = await call('simulated_examination_papers/submission_inspection',
    { ...user, method: 'chapter_questions', chapter_menu_id: 1103 });
  assert.deepEqual([practice.error_code, practice.error_reason], [1, '不是模拟考试']);
  const chapter = await call('questions/list', { ...user, method: 'chapter_questions', chapter_menu_id: 1103, exam_mode: 1 });
  const foreign = await call('simulated_examination_papers/hand_examination_paper', { ...user, ...route, param_data: chapter.param_data });
  assert.equal(foreign.error_code, 1);
});
