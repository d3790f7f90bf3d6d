// No answer is lost: with a share of the answer reports failing in transport, every answer of a
// 50-question run reaches the substitute backend, also those resent after the client restarted.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { calls, control, openRoute, readStored, waitUntil, withSignedIn } from '../stack.mjs';
import { answerShown, atPosition, chapterRoute, footerButton, recordedAnswers, typed } from './practice_screen.mjs';

const QUEUE_KEY = 'answer_queue_0';
const QUESTIONS = 50;
const RESTART_AFTER = 25;

test('every answer of a 50-question run is recorded although 30 % of the reports fail in transport', { timeout: 600000 }, async () => {
  const storage = { training_question_auto_next: typed(false), training_question_node_explain: typed(false) };
  await withSignedIn({ route: chapterRoute(1103), storage }, async (stack) => {
    const { page } = stack;
    await control(stack, 'switches', { path: 'questions/answer_question', fail: 'drop', share: 0.3, seed: 9 });
    const given = {};
    const answerRange = async (from, to) => {
      for (let position = from; position <= to; position += 1) {
        await atPosition(page, position);
        given[position] = await answerShown(page);
        if (position < to) await footerButton(page, 'next').click();
      }
    };

    await answerRange(1, RESTART_AFTER);
    // Close the client while reports still wait for their resend, and start it again.
    const pending = await readStored(page, QUEUE_KEY);
    assert.ok(Array.isArray(pending) && pending.length > 0, 'some reports wait for a resend when the client closes');
    await page.reload();
    await openRoute(page, chapterRoute(1103, `&answer_position=${RESTART_AFTER + 1}&no_skip_next=1`));
    await answerRange(RESTART_AFTER + 1, QUESTIONS);

    await waitUntil('every answer at the backend', async () => Object.keys(await recordedAnswers(stack, 1103)).length === QUESTIONS, 240000);
    assert.deepEqual(await recordedAnswers(stack, 1103), Object.fromEntries(Object.entries(given).map(([p, a]) => [Number(p), a])));
    const reports = calls(stack, 'questions/answer_question');
    const dropped = reports.filter((c) => c.status === 'dropped').length;
    assert.ok(dropped >= 5, `a share of the reports failed in transport (${dropped} of ${reports.length})`);
    assert.equal(reports.length - dropped, QUESTIONS, 'each answer was delivered once');
    await waitUntil('the queue to drain', async () => ((await readStored(page, QUEUE_KEY)) || []).length === 0, 60000);
  });
});
