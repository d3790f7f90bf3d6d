// The mock-exam subject list and paper detail in the built client, through the real proxy
// to the substitute backend, starting from the past-paper list.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  calls, clickOpens, control, openRoute, repliesTaken, texts, toasts, view, waitUntil, withSignedIn,
} from '../stack.mjs';

const SUBJECTS = '/pages/simulated_exam_start/index';
const DETAIL = '/pages/simulated_exam_detail/index';
const EXAM_SCREEN = '/pages/questions_simulated/index';

const bend = (stack, body) => control(stack, 'switches', body);
const navTitle = (page) => page.locator('.tvr-navbar-title').last().textContent();
const rules = (page) => texts(view(page).locator('.detail-rule'));
const attempts = (page) => view(page).locator('.attempt-row').evaluateAll((rows) => rows.map((row) => [...row.children].map((c) => c.textContent).join(' | ')));

async function leaveAndReturn(page) {
  await openRoute(page, '/pages/exam_menu/index');
  await view(page).locator('.bank-card').first().waitFor();
  await view(page).locator('.tvr-navbar-back').click();
}

test('from a past paper to the subjects and a year paper: its rules, attempts, resuming and an earlier result', async () => {
  await withSignedIn({ route: '/pages/chapter_menu_paper_list/index?course_id=21&title_name=药学专业知识（一）历年真题' }, async (stack) => {
    const { page } = stack;
    await view(page).locator('[data-mode="exam"]').click();
    await page.waitForURL(/#\/pages\/simulated_exam_start\/index\?paper_id=2123&course_id=21$/);
    const rows = view(page).locator('.subject-row');
    await rows.first().waitFor();
    assert.equal(await view(page).locator('.subjects-head').textContent(), '执业药师（西药） 模拟考场');
    assert.deepEqual(await texts(view(page).locator('.subject-name')), ['药学专业知识（一）', '药事管理与法规', '药学综合知识与技能']);
    assert.deepEqual(await texts(view(page).locator('.subject-score')), ['最高分：86分', '最高分：100分', '最高分：58分']);
    assert.deepEqual(await texts(rows.locator('.subject-action')), ['测分数', '测分数', '测分数']);

    await rows.first().click();
    await page.waitForURL(/#\/pages\/simulated_exam_detail\/index\?examination_config_id=501&year=2023$/);
    await view(page).locator('.detail-name').waitFor();
    assert.equal(await navTitle(page), '2023年药学专业知识（一）');
    assert.deepEqual(await texts(view(page).locator('.detail-line')), ['考试科目：药学专业知识（一）', '总分：120分 / 及格线：72分 时间：150分钟']);
    assert.deepEqual(await view(page).locator('.detail-types tr').evaluateAll((trs) => trs.map((tr) => [...tr.children].map((c) => c.textContent))), [
      ['题型', '最佳选择题', '配伍选择题', '综合分析题', '多项选择题'], ['数量', '40', '60', '10', '10'],
    ]);
    assert.deepEqual(await rules(page), ['1.提交试卷后，显示分数及答案解析', '2.每天每个科目只能进行3次考试', '3.考试中途退出会保留做题记录']);
    assert.deepEqual(await attempts(page), ['2026-12-14 20:05 | 继续考试 >', '2026-12-01 09:30 | 86分 >']);
    assert.equal(calls(stack, 'simulated_examination_papers/details')[0].payload.year, '2023');

    const button = view(page).locator('.detail-button');
    assert.equal(await button.textContent(), '继续考试');
    await clickOpens(stack, button, EXAM_SCREEN, 'examination_paper_id=9002');
    assert.equal(calls(stack, 'simulated_examination_papers/start_exam').length, 0, 'an open attempt is resumed, not started');
    if (decodeURIComponent(page.url()).includes(EXAM_SCREEN)) await view(page).locator('.tvr-navbar-back').click();

    await view(page).locator('.attempt-row', { hasText: '86分 >' }).click();
    await page.waitForURL(/#\/pages\/simulated_exam_result\/index\?examination_paper_id=9001$/);
    await view(page).locator('.score-circle').waitFor();

    await bend(stack, { path: 'simulated_examination_papers/examination_subjects', merge: { examination_subjects: [{ name: '药学专业知识（一）', score_content: '最高分：99分', url: '' }] }, times: 1 });
    await view(page).locator('.tvr-navbar-back').click();
    await view(page).locator('.tvr-navbar-back').click();
    await waitUntil('the subjects asked again', async () => (await texts(view(page).locator('.subject-score'))).join() === '最高分：99分');
  });
});

test('a paper without year: the repeat rule, starting with the detail\'s query, then resuming; refusals', async () => {
  await withSignedIn({ route: `${DETAIL}?examination_config_id=502` }, async (stack) => {
    const { page } = stack;
    const button = view(page).locator('.detail-button');
    await button.waitFor();
    assert.deepEqual(await rules(page), ['1.提交试卷后，显示分数及答案解析', '2.可以多次重复考试，每次考试只有一次交卷机会', '3.考试中途退出会保留做题记录']);
    assert.deepEqual(await texts(view(page).locator('.detail-line')), ['考试科目：药事管理与法规', '总分：100分 时间：120分钟']);
    assert.deepEqual(await attempts(page), ['2026-12-10 14:00 | 100分 >']);
    assert.equal(await button.textContent(), '开始考试');

    await clickOpens(stack, button, EXAM_SCREEN, 'examination_paper_id=9101');
    const [start] = calls(stack, 'simulated_examination_papers/start_exam');
    assert.equal(start.payload.examination_config_id, '502');
    if (decodeURIComponent(page.url()).includes(EXAM_SCREEN)) await view(page).locator('.tvr-navbar-back').click();

    await leaveAndReturn(page);
    await waitUntil('the new attempt listed', async () => (await attempts(page)).length === 2);
    assert.match((await attempts(page))[0], /\| 继续考试 >$/);
    assert.equal(await button.textContent(), '继续考试');

    await openRoute(page, `${DETAIL}?examination_config_id=601`);
    await waitUntil('the other paper', async () => (await navTitle(page)) === '建筑工程管理与实务 模拟卷');
    assert.equal(await view(page).locator('.attempt-row').count(), 0);
    await bend(stack, { path: 'simulated_examination_papers/start_exam', error_code: 1, error_reason: '今日考试次数已用完', times: 1 });
    await view(page).locator('.detail-button').click();
    await waitUntil('the refusal', async () => (await toasts(page)).includes('今日考试次数已用完'));

    // Coming back from the exam screen reloads the detail too, so the count is taken here.
    const detailsBefore = calls(stack, 'simulated_examination_papers/details').length;
    const refusedDetail = repliesTaken(page, 'simulated_examination_papers/details', 1);
    await openRoute(page, `${DETAIL}?examination_config_id=999`);
    await refusedDetail();
    assert.equal(calls(stack, 'simulated_examination_papers/details').length, detailsBefore + 1);
    assert.equal(await view(page).locator('.result-card, .detail-button').count(), 0);
  });
});
