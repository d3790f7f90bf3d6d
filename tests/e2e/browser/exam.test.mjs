// The mock-exam screen in the built client, through the real proxy to the substitute
// backend: answering without verdicts, the countdown, the hand-in check and the hand-ins.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { calls, control, maskGone, texts, toasts, view, waitUntil, withSignedIn } from '../stack.mjs';

const DETAIL = '/pages/simulated_exam_detail/index?examination_config_id=601';
const RESULT = /#\/pages\/simulated_exam_result\/index\?examination_paper_id=(\d+)/;
const CHECK = 'simulated_examination_papers/submission_inspection';
const HAND_IN = 'simulated_examination_papers/hand_examination_paper';
const ANSWER = 'questions/answer_question';

const slide = (page) => view(page).locator('.near-slide[data-current]');
const clock = (page) => view(page).locator('.exam-clock-time').textContent();
const position = async (page) => Number(await view(page).locator('.header-count b').textContent());
const modal = (page) => page.locator('.tvr-modal');

async function atPosition(page, expected) {
  await waitUntil(`question ${expected}`, async () => (await view(page).locator('.header-count b').count())
    && (await position(page)) === expected
    && (await slide(page).locator('.question-title').textContent()).startsWith(`${expected}、`), 15000);
}

// Starts a new attempt at paper 601 (30 questions, 240 minutes) from its detail page.
async function startExam(stack) {
  const { page } = stack;
  const button = view(page).locator('.detail-button');
  await waitUntil('the start button', async () => (await button.count()) && (await button.textContent()) === '开始考试', 15000);
  await button.click();
  await page.waitForURL(/#\/pages\/questions_simulated\/index\?.*examination_paper_id=\d+/, { timeout: 15000 });
  await atPosition(page, 1);
}

const optionClasses = (page) => slide(page).locator('.option-row').evaluateAll(
  (rows) => rows.map((row) => [row.dataset.letter, row.className.replace('option-row', '').trim()]),
);

test('answering shows choices only, moves on after every answer, keeps 500 characters; the clock restarts from each page', async () => {
  await withSignedIn({ route: DETAIL }, async (stack) => {
    const { page } = stack;
    await control(stack, 'switches', { path: 'questions/list', merge: { remaining_time_exam: 3725 }, times: 1 });
    await startExam(stack);
    assert.equal(calls(stack, 'questions/list')[0].payload.is_paging, '1');
    await waitUntil('the clock to run from 01:02:05', async () => ['01:02:04', '01:02:03'].includes(await clock(page)), 8000);
    assert.equal(await view(page).locator('.exam-clock').textContent().then((t) => t.replace(/\s+/g, '')), `距离本场考试结束还有${await clock(page)}`);

    // Question 1 is a single choice whose answer is not A: a wrong answer is blue and moves on.
    const wrong = await slide(page).locator('.option-row').evaluateAll((rows) => rows.map((r) => r.dataset.letter));
    await slide(page).locator('.option-row[data-letter="A"]').click();
    await atPosition(page, 2);
    await view(page).locator('.exam-button[data-action="prev"]').click();
    await atPosition(page, 1);
    assert.deepEqual(await optionClasses(page), wrong.map((letter) => [letter, letter === 'A' ? 'active' : '']));
    assert.equal(await slide(page).locator('.analysis-block, .error_active').count(), 0);
    assert.equal(await slide(page).locator('.option-row.active .option-badge').evaluate((badge) => getComputedStyle(badge).backgroundColor), 'rgb(61, 121, 244)');

    // Settings: font size, dark theme and redo only.
    await view(page).locator('.header-tool', { hasText: '设置' }).click();
    const settings = page.locator('.settings-popup__actions');
    await settings.waitFor();
    assert.deepEqual(await texts(settings.locator('button')), ['重做本题']);
    const labels = (await texts(page.locator('dialog[open]'))).join(' ');
    for (const shown of ['字体大小', '夜间模式']) assert.ok(labels.includes(shown), shown);
    for (const hidden of ['背题模式', '小结分析', '自动跳转']) assert.ok(!labels.includes(hidden), hidden);
    await page.keyboard.press('Escape');
    await settings.waitFor({ state: 'detached' });
    await slide(page).locator('.option-row[data-letter="B"]').click();
    await waitUntil('the answered toast', async () => (await toasts(page)).includes('本题已答，不可更改答案'));

    // The keyboard answers too: question 2 (true/false) with B, then → to the blank at 6.
    await page.keyboard.press('ArrowRight');
    await atPosition(page, 2);
    await page.keyboard.press('b');
    await atPosition(page, 3);
    for (const target of [4, 5, 6]) {
      await page.keyboard.press('ArrowRight');
      await atPosition(page, target);
    }
    await maskGone(page);
    await slide(page).locator('textarea').fill('药'.repeat(600));
    await waitUntil('the text cut at 500', async () => (await slide(page).locator('.text-answer-count').textContent()) === '500/500');
    assert.equal((await slide(page).locator('textarea').inputValue()).length, 500);

    // The second page restarts the clock from its own reply; one clock runs.
    await control(stack, 'switches', { path: 'questions/list', merge: { remaining_time_exam: 100 }, times: 1 });
    // Keys are left to a text box that has the focus.
    await page.keyboard.press('ArrowRight');
    await atPosition(page, 6);
    await view(page).locator('.exam-button[data-action="next"]').click();
    await atPosition(page, 7);
    for (let target = 8; target <= 11; target += 1) {
      await page.keyboard.press('ArrowRight');
      await atPosition(page, target);
    }
    await waitUntil('the clock to restart from 00:01:40', async () => ['00:01:40', '00:01:39'].includes(await clock(page)), 8000);
    const seen = new Set();
    await waitUntil('two more seconds', async () => { seen.add(await clock(page)); return seen.size >= 3; }, 8000);
    assert.ok([...seen].every((text) => text >= '00:01:35'), `one countdown only: ${[...seen]}`);

    const answers = calls(stack, 'questions/answer_question').map((entry) => [entry.payload.answer_position, entry.payload.answer, entry.payload.is_paging]);
    assert.deepEqual(answers, [['0', 'A', '1'], ['1', 'B', '1']]);
  });
});

test('keys on a matching group choose for the focused sub-item, else the first without a choice', async () => {
  await withSignedIn({ route: DETAIL }, async (stack) => {
    const { page } = stack;
    await startExam(stack);
    const attempt = new URL(page.url().replace('#', '')).searchParams.get('examination_paper_id');
    for (let position = 2; position <= 5; position += 1) {
      await page.keyboard.press('ArrowRight');
      await atPosition(page, position);
    }
    // Question 5: two sub-items, options A to C.
    await page.keyboard.press('a');
    await slide(page).locator('[data-test-index="0"]').focus();
    await page.keyboard.press('c');
    await page.keyboard.press('b');
    await page.keyboard.press('Enter');
    await waitUntil('the answer of question 5', async () => {
      const recorded = await fetch(`${stack.backend.url}/__control/practice/answers?method=simulated_examination_questions&examination_config_id=601&examination_paper_id=${attempt}`).then((r) => r.json());
      return recorded.answers.some((row) => row.answer === 'C,B');
    }, 15000);
  });
});

test('after a jump of the page clock with no tick between (a throttled window), the clock shows the real time left', async () => {
  await withSignedIn({ route: DETAIL }, async (stack) => {
    const { page } = stack;
    // The page's clocks and timers from now on are the test's; they run at the normal pace until it jumps them.
    await page.clock.install();
    await control(stack, 'switches', { path: 'questions/list', merge: { remaining_time_exam: 3725 }, times: 1 });
    await startExam(stack);
    await waitUntil('the clock to run from 01:02:05', async () => (await clock(page)).startsWith('01:02:0'), 8000);
    const before = await clock(page);
    await page.clock.fastForward('25:00');
    const seconds = (text) => text.split(':').reduce((sum, part) => sum * 60 + Number(part), 0);
    await waitUntil('the clock 25 minutes on', async () => seconds(before) - seconds(await clock(page)) >= 1500, 8000);
    assert.ok(seconds(before) - seconds(await clock(page)) <= 1503, `${before} → ${await clock(page)}`);
  });
});

const cardCells = (page) => page.locator('.answer-card__cell').evaluateAll(
  (cells) => cells.map((cell) => [Number(cell.dataset.position), cell.classList.contains('answered') ? 'answered' : cell.className.replace('answer-card__cell', '').trim()]),
);

test('the card shows answers without verdicts; past the last question the hand-in asks each time, 交卷 hands in', async () => {
  await withSignedIn({ route: DETAIL }, async (stack) => {
    const { page } = stack;
    await startExam(stack);
    const attempt = new URL(page.url().replace('#', '')).searchParams.get('examination_paper_id');
    await slide(page).locator('.option-row[data-letter="A"]').click();
    await atPosition(page, 2);
    await slide(page).locator('.option-row[data-letter="A"]').click();
    await atPosition(page, 3);

    // Question 3 has an option C, so the card takes Shift+C.
    await page.keyboard.press('Shift+C');
    await waitUntil('the card', async () => (await page.locator('.answer-card__cell').count()) === 30, 15000);
    assert.equal(await view(page).locator('.exam-button[data-action="card"].on').count(), 1);
    assert.equal((await page.locator('.answer-card__answered').textContent()).trim(), '累计答题 2');
    assert.equal(await page.locator('.answer-card__accuracy, .answer-card__legend, .answer-card__clear').count(), 0);
    // The first answer is wrong and the second right; both look the same.
    const recorded = await fetch(`${stack.backend.url}/__control/practice/answers?method=simulated_examination_questions&examination_config_id=601&examination_paper_id=${attempt}`).then((r) => r.json());
    assert.deepEqual(recorded.answers.map((row) => row.status), [0, 1]);
    const cells = await cardCells(page);
    assert.deepEqual(cells.slice(0, 3), [[1, 'answered'], [2, 'answered'], [3, 'no-answer']]);
    assert.equal(calls(stack, 'questions/card')[0].payload.current_position, '3');

    await page.locator('.answer-card__cell[data-position="30"]').click();
    await page.waitForURL(/answer_position=30/, { timeout: 15000 });
    await atPosition(page, 30);

    await page.keyboard.press('ArrowRight');
    await modal(page).waitFor({ timeout: 15000 });
    assert.deepEqual(await texts(modal(page).locator('.tvr-modal-title, .tvr-modal-content, .tvr-modal-button')),
      ['温馨提示', '有28道题没做，确定交卷吗？', '取消', '交卷']);
    await modal(page).locator('.tvr-modal-button', { hasText: '取消' }).click();
    await modal(page).waitFor({ state: 'detached' });
    assert.equal(await position(page), 30);

    await view(page).locator('.exam-button[data-action="next"]').click();
    await modal(page).waitFor({ timeout: 15000 });
    await modal(page).locator('.tvr-modal-button', { hasText: '交卷' }).click();
    await page.waitForURL(RESULT, { timeout: 15000 });
    assert.equal(page.url().match(RESULT)[1], attempt);
    await view(page).locator('.score-circle').waitFor({ timeout: 15000 });

    assert.equal(calls(stack, CHECK).length, 2);
    const handIns = calls(stack, HAND_IN);
    assert.equal(handIns.length, 1);
    assert.deepEqual([handIns[0].payload.is_paging, handIns[0].payload.examination_paper_id], ['1', attempt]);
  });
});

test('the card adds a further page whole, positions it repeats included', async () => {
  await withSignedIn({ route: DETAIL }, async (stack) => {
    const { page } = stack;
    await startExam(stack);
    // A first page of five that says more follow; the next one, from position 6, is the whole paper.
    const firstPage = Array.from({ length: 5 }, (_, i) => ({ answer_position: i + 1, status: -1, url: '' }));
    await control(stack, 'switches', { path: 'questions/card', merge: { card_list: firstPage, current_page: 1, total_page: 2 }, times: 1 });
    await view(page).locator('.exam-button[data-action="card"]').click();
    await waitUntil('both pages', async () => (await page.locator('.answer-card__cell').count()) === 35, 15000);
    assert.deepEqual((await cardCells(page)).map(([at]) => at).slice(0, 8), [1, 2, 3, 4, 5, 1, 2, 3]);
    assert.equal(calls(stack, 'questions/card')[1].payload.current_position, '6');
  });
});

test('the card\'s 交卷并查看结果 hands in at once; a failed hand-in keeps the paper open for another try', async () => {
  await withSignedIn({ route: DETAIL }, async (stack) => {
    const { page } = stack;
    await startExam(stack);
    await control(stack, 'switches', { path: HAND_IN, error_code: 1, error_reason: '交卷失败', times: 1 });
    await view(page).locator('.exam-button[data-action="card"]').click();
    const handIn = page.locator('.exam-card-hand-in');
    await handIn.click();
    await waitUntil('the refused hand-in', () => calls(stack, HAND_IN).length === 1, 15000);
    assert.equal(await page.locator('.answer-card__cell').count(), 0, 'the card closed');
    assert.match(page.url(), /questions_simulated/);

    await view(page).locator('.exam-button[data-action="card"]').click();
    await handIn.click();
    await page.waitForURL(RESULT, { timeout: 15000 });
    await view(page).locator('.score-circle').waitFor({ timeout: 15000 });
    assert.equal(calls(stack, CHECK).length, 0);
  });
});

// The exam's answers wait in the queue while the backend does not take them: a hand-in first
// sends them, and refuses to hand in while they cannot go.
test('a hand-in first sends the queued answers; unsent, it says so and hands nothing in; questions with media show no player', async () => {
  await withSignedIn({ route: DETAIL }, async (stack) => {
    const { page } = stack;
    await startExam(stack);
    await control(stack, 'switches', { path: ANSWER, fail: 'drop' });
    await slide(page).locator('.option-row[data-letter="A"]').click();
    await atPosition(page, 2);
    await waitUntil('the answer refused in transport', () => calls(stack, ANSWER).some((c) => c.status === 'dropped'), 15000);

    // Questions 9 and 10 carry an audio and a video: the exam offers no control for them.
    for (let target = 3; target <= 10; target += 1) {
      await page.keyboard.press('ArrowRight');
      await atPosition(page, target);
      assert.equal(await slide(page).locator('.audio-bar, .question-video').count(), 0, `no player at ${target}`);
    }

    const handIn = page.locator('.exam-card-hand-in');
    await view(page).locator('.exam-button[data-action="card"]').click();
    await handIn.click();
    const alert = page.locator('.popup-layer__panel.alert-dialog');
    await alert.waitFor({ timeout: 15000 });
    assert.deepEqual(await texts(alert.locator('.alert-dialog__title, .alert-dialog__message')),
      ['温馨提示', '还有答案未能提交到服务器，请检查网络后再交卷']);
    assert.equal(calls(stack, HAND_IN).length, 0, 'nothing handed in');
    await alert.locator('.alert-dialog__confirm').click();
    await alert.waitFor({ state: 'detached' });

    // The backend takes answers again, slowly: the hand-in waits for them under the indicator.
    await control(stack, 'switches', { path: ANSWER, delay_ms: 3000 });
    await view(page).locator('.exam-button[data-action="card"]').click();
    await handIn.click();
    await waitUntil('the sending indicator', async () => (await toasts(page)).includes('正在提交答案...'), 15000);
    await page.waitForURL(RESULT, { timeout: 30000 });
    const delivered = calls(stack, ANSWER).filter((c) => c.status === 200);
    const [handedIn] = calls(stack, HAND_IN);
    assert.equal(delivered.length, 1);
    assert.ok(delivered[0].seq < handedIn.seq, 'the answer reached the backend before the hand-in');
  });
});
