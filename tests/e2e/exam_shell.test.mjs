// A mock exam in the real shell against the substitute backend: from home through the past
// papers to a fresh attempt, questions answered from the keyboard, the hand-in check confirmed
// and the result shown. Screenshots are kept under TVR_ARTIFACTS.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend } from '../../devbackend/server.js';
import {
  waitFor, settled, replied, lastSeq, startAtHome, clickPage, wheelDownOnPage, pressKeys, assertRendered, quitShell, fetchJson,
} from './shell_driver.mjs';

const binary = process.env.CLIENT_E2E_BINARY;

const calls = (backend, endpoint) => backend.log.list({ path: endpoint });
const CHECK = 'simulated_examination_papers/submission_inspection';
const HAND_IN = 'simulated_examination_papers/hand_examination_paper';
const RESULT = 'simulated_examination_papers/complete_result_v2';

// Clicks a point and waits until the backend answered `endpoint` once more and the screen
// showed the reply.
async function clickLoads(backend, id, [x, y], endpoint) {
  const since = lastSeq(backend);
  await settled(id, `the screen after ${endpoint}`, { action: () => clickPage(id, x, y), until: () => replied(backend, endpoint, { since }), timeoutMs: 90000 });
}

// The attempt's answers as the backend recorded them, position → answer.
async function recorded(backend, { examination_config_id: paper, examination_paper_id: attempt }) {
  const query = `method=simulated_examination_questions&examination_config_id=${paper}&examination_paper_id=${attempt}`;
  const { answers } = await fetchJson(`${backend.url}/__control/practice/answers?${query}`, 'the recorded answers');
  return Object.fromEntries(answers.map((row) => [row.answer_position, row.answer]));
}

test('from the past papers into a new exam: keys answer and move, the check is confirmed, the result shows', async () => {
  const backend = await startBackend({ port: 0, autoConfirmMs: 1000 });
  after(() => backend.close());
  const { shell, id } = await startAtHome(binary, backend);

  // The bank "历年真题" sits at the bottom of home; then the first course, its first paper's
  // "考试模式", the second subject (paper 502, no open attempt) and its start button.
  clickPage(id, 60, 500);
  await settled(id, 'home scrolled to its end', { action: () => pressKeys(id, 'End') });
  await clickLoads(backend, id, [435, 367], 'courses/list_old_exam');
  await clickLoads(backend, id, [433, 74], 'chapter_menus/list_old_exam');
  assertRendered(id, 'exam-01-past-papers');
  await clickLoads(backend, id, [496, 195], 'simulated_examination_papers/examination_subjects');
  await clickLoads(backend, id, [482, 225], 'simulated_examination_papers/details');
  assert.equal(calls(backend, 'simulated_examination_papers/details').at(-1).payload.examination_config_id, '502');
  assertRendered(id, 'exam-02-detail');
  await clickLoads(backend, id, [482, 862], 'questions/list');
  assert.equal(calls(backend, 'simulated_examination_papers/start_exam').length, 1);
  const set = calls(backend, 'questions/list')[0].payload;
  assert.deepEqual([set.method, set.examination_config_id, set.is_paging], ['simulated_examination_questions', '502', '1']);
  assertRendered(id, 'exam-03-first-question');

  // 1 single choice, 2 true or false: one letter answers and moves on; 3 multiple choice:
  // letters then Enter; back with ← and forward with →; 4 a case question.
  // Each answer or move slides to another question; the next key waits until it is shown.
  const answers = (keys, position, answer) => settled(id, `question ${position} answered and the next one shown`, {
    action: () => pressKeys(id, ...keys),
    until: () => waitFor(`the answer of question ${position}`, async () => (await recorded(backend, set))[position] === answer),
  });
  const moves = (key, shown) => settled(id, `question ${shown} shown`, { action: () => pressKeys(id, key) });
  await answers(['a'], 1, 'A');
  await answers(['b'], 2, 'B');
  await answers(['a', 'c', 'Return'], 3, 'AC');
  await moves('Left', 3);
  assertRendered(id, 'exam-04-back-on-3');
  await moves('Right', 4);
  await answers(['b'], 4, 'B');
  assert.deepEqual(Object.keys(await recorded(backend, set)).map(Number), [1, 2, 3, 4]);

  // Question 5 has an option C, so Shift+C opens the card; its last cell leads to question
  // 100, and a move past it asks for the check.
  await settled(id, 'the card shown', { action: () => pressKeys(id, 'shift+c'), until: () => replied(backend, 'questions/card') });
  await settled(id, 'the card scrolled to its end', { action: () => wheelDownOnPage(id, 482, 700, 12) });
  assertRendered(id, 'exam-05-card');
  await clickLoads(backend, id, [805, 790], 'questions/list');
  assert.equal(calls(backend, CHECK).length, 0);
  await settled(id, 'the hand-in check shown', { action: () => pressKeys(id, 'Right'), until: () => replied(backend, CHECK) });
  assert.equal(calls(backend, CHECK).length, 1);
  assertRendered(id, 'exam-06-check');

  await clickLoads(backend, id, [567, 505], RESULT);
  const [handIn] = calls(backend, HAND_IN);
  assert.deepEqual([handIn.payload.examination_paper_id, handIn.payload.is_paging], [set.examination_paper_id, '1']);
  assert.equal(calls(backend, RESULT).at(-1).payload.examination_paper_id, set.examination_paper_id);
  assertRendered(id, 'exam-07-result');

  assert.equal(await quitShell(id, shell), 0);
});
