// Practice in the real shell against the substitute backend: from home into a chapter, a few
// questions answered from the keyboard, the card, and question audio and video played by the
// web view's media stack. Screenshots are kept under TVR_ARTIFACTS.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend } from '../../devbackend/server.js';
import { waitFor, settled, replied, startAtHome, clickPage, pressKeys, assertRendered, distinctPictures, quitShell, fetchJson } from './shell_driver.mjs';

const binary = process.env.CLIENT_E2E_BINARY;

const calls = (backend, endpoint) => backend.log.list({ path: endpoint });
const lastCall = (backend, endpoint) => calls(backend, endpoint).at(-1);
const fetched = (backend, file) => backend.log.list({}).some((entry) => String(entry.path).includes(file));
const VIDEO_BUTTON = { x: 89, y: 238 };

// The answers the backend recorded for a chapter point set, position → answer.
async function recorded(backend, pointId) {
  const { answers } = await fetchJson(`${backend.url}/__control/practice/answers?method=chapter_point_questions&chapter_point_id=${pointId}`, 'the recorded answers');
  return Object.fromEntries(answers.map((row) => [row.answer_position, row.answer]));
}

test('from home into a chapter: keys answer, move, collect and open the card; question audio and video play', async (t) => {
  const backend = await startBackend({ port: 0, autoConfirmMs: 1000 });
  after(() => backend.close());
  const { shell, id } = await startAtHome(binary, backend);
  assertRendered(id, 'practice-01-home');

  // The first chapter point of the practice list: 7 questions, 3 done, so it opens at the 4th.
  await settled(id, 'the chapter\'s question shown', { action: () => clickPage(id, 482, 658), until: () => replied(backend, 'questions/list') });
  const opened = lastCall(backend, 'questions/list').payload;
  assert.equal(opened.method, 'chapter_point_questions');
  const pointId = opened.chapter_point_id;
  assertRendered(id, 'practice-02-question');

  // 4: a one-letter case question, right, so auto-next; 5: a matching group by letters and Enter.
  const answers = (keys, position, answer, shown) => settled(id, shown, {
    action: () => pressKeys(id, ...keys),
    until: () => waitFor(`the answer of question ${position}`, async () => (await recorded(backend, pointId))[position] === answer),
  });
  await answers(['b'], 4, 'B', 'question 5 shown after the answer of 4');
  await answers(['a', 'b', 'a', 'Return'], 5, 'A,B,A', 'the verdict of question 5 shown');
  assertRendered(id, 'practice-03-matching-answered');

  // Answered: F collects; C opens the card, Escape closes it; arrows move on.
  await pressKeys(id, 'f');
  await waitFor('the collect', () => calls(backend, 'collect_questions/collect').length === 1);
  await settled(id, 'the card shown', { action: () => pressKeys(id, 'c'), until: () => replied(backend, 'questions/card') });
  assert.equal(calls(backend, 'questions/card').length, 1);
  assertRendered(id, 'practice-04-card');
  await settled(id, 'the card closed', { action: () => pressKeys(id, 'Escape') });
  await settled(id, 'question 6 shown', { action: () => pressKeys(id, 'Right') });
  await settled(id, 'question 4 shown', { action: () => pressKeys(id, 'Left', 'Left') });
  assertRendered(id, 'practice-05-back-on-4');

  // Back home, to the bottom of its list, into the large bank: it opens at 1,200 (the last
  // done) and its question 1,197 carries audio.
  await settled(id, 'home shown again', { action: () => clickPage(id, 22, 22) });
  clickPage(id, 60, 500);
  await settled(id, 'home scrolled to its end', { action: () => pressKeys(id, 'End') });
  const loads = calls(backend, 'questions/list').length;
  await settled(id, 'the large bank shown', {
    action: () => clickPage(id, 482, 682),
    until: () => replied(backend, 'questions/list', { count: loads + 1 }),
  });
  await settled(id, 'question 1,197 shown', { action: () => pressKeys(id, 'Left', 'Left', 'Left') });
  assertRendered(id, 'practice-06-audio-question');
  // The bar's time and slider move while the 1.5 s clip plays, then it shows the replay icon.
  const audioBar = await distinctPictures(id, { x: 40, y: 222, width: 900, height: 44 }, 4000, () => clickPage(id, 58, 250));
  assert.ok(audioBar >= 4, `the audio bar changed while the clip played (${audioBar} pictures)`);
  assert.ok(fetched(backend, 'question.ogg'));
  assertRendered(id, 'practice-07-audio-played');

  // 1,198 carries a video: its player fills the window, and the moving ball of the 2 s clip
  // changes the picture again and again.
  await settled(id, 'question 1,198 shown', { action: () => pressKeys(id, 'Right') });
  assertRendered(id, 'practice-08-video-question');
  const videoArea = await distinctPictures(id, { x: 282, y: 300, width: 400, height: 300 }, 4000, () => clickPage(id, VIDEO_BUTTON.x, VIDEO_BUTTON.y));
  assert.ok(videoArea >= 4, `the video played (${videoArea} pictures)`);
  t.diagnostic(`pictures while playing: audio bar ${audioBar}, video ${videoArea}`);
  assert.ok(fetched(backend, 'question.webm'));
  assertRendered(id, 'practice-09-video-played');

  assert.equal(await quitShell(id, shell), 0);
});
