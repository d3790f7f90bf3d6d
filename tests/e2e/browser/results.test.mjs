// The practice, exam and daily-exercise result screens in the built client, through the
// real proxy to the substitute backend.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  calls, clickOpens, control, openRoute, readStored, repliesTaken, requestsSent, texts, toasts, view, waitUntil, withSignedIn,
} from '../stack.mjs';

const PRACTICE = '/pages/question_result/index';
const EXAM = '/pages/simulated_exam_result/index';
const DAILY = '/pages/node_result/index';
const PAPER_SET = 'method=year_questions&paper_id=2123&course_id=21';
const CHAPTER_SET = 'method=chapter_questions&course_id=11&chapter_menu_id=1101';

const toastShown = (page, title) => waitUntil(`the toast ${title}`, async () => (await toasts(page)).includes(title));
const bend = (stack, body) => control(stack, 'switches', body);
const buttonTexts = (page) => texts(view(page).locator('.result-bar-button'));
// Each element's children's texts joined by one space (table rows, stacked figures).
const childTexts = (locator) => locator.evaluateAll((els) => els.map((el) => [...el.children].map((c) => c.textContent.trim()).join(' ')));

// Leaves for another screen and comes back, so the screen shows again.
async function leaveAndReturn(page) {
  await openRoute(page, '/pages/simulated_exam_start/index');
  await view(page).locator('.subject-row').first().waitFor();
  await view(page).locator('.tvr-navbar-back').click();
}

test('practice result: a paper\'s score and full marks, wrong cards whatever their status, share, fresh figures on return, card taps', async () => {
  await withSignedIn({ route: `${PRACTICE}?${PAPER_SET}` }, async (stack) => {
    const { page, context } = stack;
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: stack.url });
    const headline = view(page).locator('.result-headline');
    await headline.waitFor();
    assert.equal(await headline.textContent(), '72分');
    assert.equal(await view(page).locator('.result-caption').textContent(), '总分：120分 / 及格线：72分');
    assert.deepEqual(await texts(view(page).locator('.count')), ['答对 72 题', '答错 3 题', '未答 2 题']);
    const cells = view(page).locator('.card-cell');
    assert.deepEqual(await cells.evaluateAll((els) => els.map((el) => `${el.textContent}:${el.className.replace('card-cell ', '')}`)), [
      '1:right', '2:right', '3:wrong', '4:wrong', '5:right', '6:unanswered', '7:right', '8:wrong', '9:unanswered', '10:right',
    ]);
    assert.deepEqual(await cells.evaluateAll((els) => [...new Set(els.map((el) => getComputedStyle(el).backgroundColor))]),
      ['rgb(32, 178, 107)', 'rgb(231, 76, 60)', 'rgb(255, 255, 255)']);
    assert.equal(calls(stack, 'questions/node_result_v3')[0].payload.paper_id, '2123');

    assert.deepEqual(await buttonTexts(page), ['重新估分', '分享成绩']);
    assert.deepEqual(await view(page).locator('.result-bar-button').evaluateAll((els) => els.map((el) => el.className.split(' ')[1])), ['outlined', 'filled']);
    await view(page).getByText('分享成绩').click();
    await toastShown(page, '当前平台已复制分享链接');
    assert.match(await page.evaluate(() => navigator.clipboard.readText()), /#\/pages\/question_result\/index\?method=year_questions/);

    await bend(stack, { path: 'questions/node_result_v3', merge: { right_num: 90 }, times: 1 });
    await leaveAndReturn(page);
    await waitUntil('the fresh score', async () => (await headline.textContent()) === '90分');

    const depth = await page.locator('section.tvr-page').count();
    await clickOpens(stack, cells.nth(2), '/pages/questions_explain/index', 'answer_position=3');
    if (decodeURIComponent(page.url()).includes('questions_explain')) {
      assert.equal(await page.locator('section.tvr-page').count(), depth + 1, 'a card opens over the result');
    }
  });
});

test('practice result: a token holding "&", "=" and "#" reaches it whole from the finished set', async () => {
  const TOKEN = 'a&b=c#d';
  await withSignedIn({ route: '/pages/training_question/index?method=chapter_questions&course_id=11&chapter_menu_id=1103&exam_mode=1&answer_position=50&no_skip_next=1' }, async (stack) => {
    const { page } = stack;
    await bend(stack, { path: 'questions/list', merge: { param_data: TOKEN } });
    await page.reload();
    await view(page).locator('.header-count b', { hasText: '50' }).waitFor({ timeout: 15000 });
    await view(page).locator('.footer-button[data-action="next"]').click();
    await waitUntil('the practice result', () => calls(stack, 'questions/node_result_v3').length > 0, 15000);
    assert.equal(calls(stack, 'questions/node_result_v3')[0].payload.param_data, TOKEN);
  });
});

test('practice result: accuracy with one full-width button that replaces the screen', async () => {
  await withSignedIn({ route: `${PRACTICE}?method=chapter_point_questions&chapter_point_id=11` }, async (stack) => {
    const { page } = stack;
    const headline = view(page).locator('.result-headline');
    await headline.waitFor();
    assert.equal(await headline.textContent(), '50%');
    assert.equal(await headline.evaluate((el) => getComputedStyle(el).color), 'rgb(32, 178, 107)');
    assert.equal(await view(page).locator('.result-caption').textContent(), '正确率');
    assert.deepEqual(await buttonTexts(page), ['返回题库']);
    const [button, row] = await Promise.all([view(page).locator('.result-bar-button'), view(page).locator('.result-bar-row')]
      .map((locator) => locator.boundingBox()));
    assert.equal(Math.round(button.width), Math.round(row.width));

    const depth = await page.locator('section.tvr-page').count();
    await view(page).getByText('返回题库').click();
    await page.waitForURL(/#\/pages\/exam_menu\/index$/);
    assert.equal(await page.locator('section.tvr-page').count(), depth, 'the result was replaced');
  });
});

test('practice result: restart asks first, resets the set and reopens it; a refused reset shows its reason', async () => {
  await withSignedIn({ route: `${PRACTICE}?${CHAPTER_SET}` }, async (stack) => {
    const { page } = stack;
    await view(page).locator('.result-bar-button').first().waitFor();
    assert.deepEqual(await buttonTexts(page), ['重新练习', '返回首页']);

    await view(page).getByText('重新练习').click();
    await page.locator('.tvr-modal-title', { hasText: '确认重新估分吗？' }).waitFor();
    assert.equal(await page.locator('.tvr-modal-content').textContent(), '重新估分会重置本次答题记录');
    await page.getByRole('button', { name: '取消' }).click();
    assert.equal(calls(stack, 'questions/card_reset').length, 0);

    await bend(stack, { path: 'questions/card_reset', error_code: 1, error_reason: '重置失败，请稍后再试', times: 1 });
    await view(page).getByText('重新练习').click();
    await page.getByRole('button', { name: '确认' }).click();
    await toastShown(page, '重置失败，请稍后再试');

    await bend(stack, { path: 'questions/card_reset', delay_ms: 600, times: 1 });
    await view(page).getByText('重新练习').click();
    await page.getByRole('button', { name: '确认' }).click();
    await toastShown(page, '重置中，请稍等...');
    await waitUntil('the reset', () => calls(stack, 'questions/card_reset').length === 2);
    const reset = calls(stack, 'questions/card_reset')[1];
    assert.deepEqual([reset.payload.method, reset.payload.chapter_menu_id], ['chapter_questions', '1101']);
    await waitUntil('the set to reopen', () => {
      const url = decodeURIComponent(page.url());
      return (url.includes('/pages/training_question/index') && url.includes('chapter_menu_id=1101'))
        || stack.consoleLines.some((line) => line.includes('跳转') && line.includes('/pages/training_question/index'));
    });
  });
});

test('exam result: score, advice with key points, banner, per-type table, figures, recommendation; share', async () => {
  await withSignedIn({ route: `${EXAM}?examination_paper_id=9001` }, async (stack) => {
    const { page, context } = stack;
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: stack.url });
    await view(page).locator('.score-circle').waitFor();
    assert.equal(await page.locator('.tvr-navbar-title').last().textContent(), '2023年药学专业知识（一） 成绩');
    assert.deepEqual(await texts(view(page).locator('.exam-subject span')), ['考试科目：药学专业知识（一）', '150分钟']);
    assert.equal(await view(page).locator('.exam-duration svg.clock-icon').count(), 1, 'a drawn clock: the desktop has no emoji font');
    assert.equal(await texts(view(page).locator('.score-circle')).then(([t]) => t), '86分');
    assert.equal(await view(page).locator('.score-marks').textContent(), '总分：120分 / 及格线：72分');
    assert.equal((await texts(view(page).locator('.advice-points')))[0], '根据您的做题情况，发现你在药物的结构与作用、药物固体制剂等知识点可以提升。');
    assert.equal((await texts(view(page).locator('.advice-suggestion')))[0],
      '提分建议: 你先查看一下错题的考点及解析内容，了解自己的错误原因后去【AI专属题库】进行练习，可以有效提分！');
    assert.equal(await view(page).locator('.exam-banner').isVisible(), true);
    assert.deepEqual(await childTexts(view(page).locator('.type-table tr')), [
      '题型 正确/总题数 得分', '最佳选择题 30/40 30', '配伍选择题 24/60 24', '综合分析题 4/10 16', '多项选择题 4/10 16',
    ]);
    assert.deepEqual(await childTexts(view(page).locator('.figure')), ['112 累计答题', '62 回答正确', '50 回答错误', '8 未作答']);
    assert.deepEqual(await texts(view(page).locator('.recommend-title, .recommend-desc, .recommend-button')), ['AI专属题库', '按你的错题考点生成的专项练习', '点击查看']);
    assert.deepEqual(await buttonTexts(page), ['再考一次', '分享成绩']);

    await view(page).getByText('分享成绩').click();
    await toastShown(page, '当前平台已复制分享链接');
    await clickOpens(stack, view(page).getByText('点击查看'), '/pages/exam_menu/index');
  });
});

test('exam result: full marks give no advice; type 36 shows neither advice nor banner; an unfinished attempt shows nothing', async () => {
  await withSignedIn({ route: `${EXAM}?examination_paper_id=9003` }, async (stack) => {
    const { page } = stack;
    await view(page).locator('.score-circle').waitFor();
    assert.equal(await view(page).locator('.score-marks').textContent(), '总分：100分');
    assert.equal(await view(page).locator('.advice-points, .advice-suggestion, .recommend').count(), 0);
    assert.equal(await view(page).locator('.exam-banner').count(), 1);

    await openRoute(page, `${EXAM}?examination_paper_id=9004`);
    await waitUntil('the type 36 result', async () => (await texts(view(page).locator('.score-circle')))[0] === '58分');
    assert.equal(await view(page).locator('.advice-points, .advice-suggestion, .exam-banner').count(), 0);
    assert.equal(await view(page).locator('.recommend').count(), 1);

    const refusedResult = repliesTaken(page, 'simulated_examination_papers/complete_result_v2', 1);
    await openRoute(page, `${EXAM}?examination_paper_id=9002`);
    await refusedResult();
    assert.equal(await view(page).locator('.result-column, .result-bottom-bar').count(), 0);
  });
});

test('exam result: restart checks first; a message asks before starting, none starts at once; a refused start shows its reason', async () => {
  await withSignedIn({ route: `${EXAM}?examination_paper_id=9001` }, async (stack) => {
    const { page } = stack;
    const starts = () => calls(stack, 'simulated_examination_papers/start_exam');
    await view(page).getByText('再考一次').click();
    await page.locator('.tvr-modal-title', { hasText: '温馨提示' }).waitFor();
    assert.equal(await page.locator('.tvr-modal-content').textContent(), '每天每个科目只能进行3次考试，确定开始新的考试吗？');
    assert.equal(calls(stack, 'simulated_examination_papers/check_paper_last')[0].payload.examination_paper_id, '9001');
    await page.getByRole('button', { name: '取消' }).click();
    assert.equal(starts().length, 0);

    await view(page).getByText('再考一次').click();
    await clickOpens(stack, page.getByRole('button', { name: '继续' }), '/pages/questions_simulated/index', 'examination_paper_id=9002');
    assert.equal(starts()[0].payload.examination_config_id, '501');

    await openRoute(page, `${EXAM}?examination_paper_id=9003`);
    await view(page).locator('.score-circle').waitFor();
    await bend(stack, { path: 'simulated_examination_papers/start_exam', error_code: 1, error_reason: '考试暂未开放', times: 1 });
    await view(page).getByText('再考一次').click();
    await toastShown(page, '考试暂未开放');
    assert.equal(await page.locator('.tvr-modal').count(), 0);
    assert.equal(starts()[1].payload.examination_config_id, '502');

    await bend(stack, { path: 'simulated_examination_papers/check_paper_last', error_code: 1, error_reason: '检查失败', times: 1 });
    const refusedCheck = repliesTaken(page, 'simulated_examination_papers/check_paper_last', 1);
    const startsSent = requestsSent(page, 'simulated_examination_papers/start_exam');
    await view(page).getByText('再考一次').click();
    await refusedCheck();
    assert.equal(startsSent(), 0, 'no start after a refused check');
    assert.equal((await toasts(page)).includes('检查失败'), false);
  });
});

const dailyRoute = (paramData) => `${DAILY}?method=daily_exercise_questions&exam_mode=7&param_data=${paramData}`;

// The ring canvas's backing size and whether a point (in layout pixels from its corner) is painted.
const ringProbe = (page, points) => view(page).locator('canvas.ring-canvas').evaluate((canvas, probes) => {
  const ratio = canvas.width / canvas.getBoundingClientRect().width;
  const context = canvas.getContext('2d');
  const painted = probes.map(([x, y]) => context.getImageData(Math.round(x * ratio), Math.round(y * ratio), 1, 1).data[3] > 200);
  return { width: canvas.width, cssWidth: canvas.getBoundingClientRect().width, dpr: window.devicePixelRatio, painted };
}, points);

test('daily result: a rise and a first exercise in red, a fall and an equal rate compared, the sharp half ring', async () => {
  await withSignedIn({ route: '/pages/simulated_exam_start/index' }, async (stack) => {
    const { page, context } = stack;
    const cdp = await context.newCDPSession(page);
    const size = await page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
    await cdp.send('Emulation.setDeviceMetricsOverride', { ...size, deviceScaleFactor: 2, mobile: false });

    await openRoute(page, dailyRoute('daily_fall'));
    const rate = view(page).locator('.ring-rate');
    await rate.waitFor();
    assert.equal(await view(page).locator('.daily-title').textContent(), '真可惜～');
    assert.equal(await rate.textContent(), '50%');
    assert.equal(await rate.evaluate((el) => getComputedStyle(el).color), 'rgb(51, 51, 51)');
    assert.deepEqual(await childTexts(view(page).locator('.comparison-item')), ['70% 上次正确率', '50% 当前正确率']);
    assert.equal(await view(page).locator('.comparison').evaluate((el) => el.classList.contains('fell')), true);
    assert.equal(await view(page).locator('.daily-guide').count(), 0);
    assert.equal((await texts(view(page).locator('.daily-counts')))[0], '本次共10题，答对5题，答错4题，未答1题');

    // A rate of 50 runs from the bottom round the left to the top; the right half stays empty.
    const rpx = await page.evaluate(() => innerWidth / 375);
    const c = 55 * rpx;
    const r = 49 * rpx;
    const ring = await ringProbe(page, [[c - r, c], [c, c + r], [c, c - r], [c + r, c], [c, c], [c - r * 0.7071, c - r * 0.7071], [c + r * 0.7071, c + r * 0.7071]]);
    assert.equal(ring.dpr, 2);
    assert.equal(ring.width, Math.round(110 * rpx * 2));
    assert.ok(Math.abs(ring.cssWidth - 110 * rpx) < 1);
    assert.deepEqual(ring.painted, [true, true, true, false, false, true, false]);

    await openRoute(page, dailyRoute('daily_rise'));
    await waitUntil('the rise', async () => (await view(page).locator('.daily-title').textContent()) === '太棒了～');
    assert.equal(await view(page).locator('.ring-rate').evaluate((el) => getComputedStyle(el).color), 'rgb(237, 52, 52)');
    assert.deepEqual(await childTexts(view(page).locator('.comparison-item')), ['70% 当前正确率', '50% 上次正确率']);
    assert.equal(await view(page).locator('.daily-guide').textContent(), '达标啦，去模拟考试检验一下');
    const tip = view(page).locator('.daily-tip b');
    assert.equal(await tip.textContent(), '提高了20%');

    await openRoute(page, dailyRoute('daily_equal'));
    await waitUntil('the equal rates', async () => (await view(page).locator('.comparison').getAttribute('class'))?.split(' ').includes('equal'));
    assert.deepEqual(await childTexts(view(page).locator('.comparison-item')), ['60% 当前正确率', '60% 上次正确率']);

    await openRoute(page, dailyRoute('daily_first'));
    await waitUntil('the first exercise', async () => (await view(page).locator('.ring-rate').textContent()) === '80%');
    assert.equal(await view(page).locator('.comparison').count(), 0);
    assert.equal(await view(page).locator('.ring-rate').evaluate((el) => getComputedStyle(el).color), 'rgb(237, 52, 52)');
    const full = await ringProbe(page, [[c - r, c], [c, c - r], [c + r, c], [c + r * 0.7071, c + r * 0.7071]]);
    assert.deepEqual(full.painted, [true, true, true, false], '80% leaves the last fifth before the bottom empty');
  });
});

test('daily result: the analysis opens in the web-page screen with code, session and layout flag', async () => {
  await withSignedIn({ route: dailyRoute('daily_rise') }, async (stack) => {
    const { page } = stack;
    await view(page).locator('.daily-button').waitFor();
    const request = calls(stack, 'questions/node_result')[0];
    assert.deepEqual([request.family, request.payload.method, request.payload.exam_mode, request.payload.param_data],
      ['wxcx', 'daily_exercise_questions', '7', 'daily_rise']);
    const sid = await readStored(page, 'device_sid_0');
    const depth = await page.locator('section.tvr-page').count();
    await view(page).getByText('查看答案解析').click();
    await page.waitForURL(/#\/pages\/webview\/index\?url=/);
    assert.equal(decodeURIComponent(page.url().split('url=')[1]),
      `https://api.tavrin.app/touch/questions/daily_exercise_analysis?param_data=daily_rise&exam_mode=7&code=tavro&sid=${sid}&is_high_version=1`);
    assert.equal(await page.locator('section.tvr-page').count(), depth, 'the result was replaced');
  });
});
