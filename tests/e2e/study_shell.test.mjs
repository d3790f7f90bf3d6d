// Notes, feedback and copying in the real shell against the substitute backend: a question
// answered, its explanation copied to the X clipboard ("复制(仅文字)"), a note written and
// deleted, feedback sent, a comment written with a picture from the file chooser. Screenshots
// are kept under TVR_ARTIFACTS.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { startBackend } from '../../devbackend/server.js';
import { uploadsTo } from './stack.mjs';
import { waitFor, sleep, startAtHome, pressKeys, typeText, runTool, assertRendered, quitShell, clickPage, visibleWindows } from './shell_driver.mjs';

const binary = process.env.CLIENT_E2E_BINARY;

const calls = (backend, endpoint) => backend.log.list({ path: endpoint });

// A picture of the client's own, picked through the chooser's location field.
const PICTURE = fileURLToPath(new URL('../../web/static/pages/catalogue/ico-empty-search.png', import.meta.url));
const fileChooser = () => visibleWindows('^Select File$')[0];

// Empty while nothing owns the clipboard yet (xclip then fails), and never blocks for long.
const clipboardText = () => {
  try { return runTool('xclip', ['-selection', 'clipboard', '-o'], { timeoutMs: 3000 }); } catch { return ''; }
};

// Chapter point 1 of the home list opens at question 4, a case question whose answer is B.
test('a wrong answer, its explanation copied to the clipboard, "看懂了", a note written, copied and deleted, a comment with a picture', async () => {
  const backend = await startBackend({ port: 0, autoConfirmMs: 1000 });
  after(() => backend.close());
  const { shell, id } = await startAtHome(binary, backend);
  clickPage(id, 482, 658);
  await waitFor('the chapter set', () => calls(backend, 'questions/list').length > 0);
  await sleep(2000);
  await pressKeys(id, 'a');
  await waitFor('the answer', () => calls(backend, 'questions/answer_question').length > 0);
  await sleep(1500);
  assertRendered(id, 'study-01-answered');

  // The explanation's sheet: "复制(仅文字)" puts its plain text on the X clipboard.
  clickPage(id, 260, 710);
  await sleep(1200);
  assertRendered(id, 'study-02-quote-sheet');
  clickPage(id, 482, 812);
  await waitFor('the explanation on the clipboard', () => clipboardText() === '合并糖尿病肾病时首选ACEI或ARB类药物，可减少蛋白尿。', 10000);
  await sleep(1200);

  clickPage(id, 828, 757);
  await waitFor('the "看懂了" report', () => calls(backend, 'chapter_questions/useful_reporting').length === 1);
  await sleep(800);
  assertRendered(id, 'study-03-understood');

  // Notes: the list, the editor, typed text, saved; the note's sheet copies it, then deletes it.
  clickPage(id, 807, 868);
  await waitFor('the note list', () => calls(backend, 'user_notes/list').length === 1);
  await sleep(1200);
  clickPage(id, 482, 862);
  await sleep(1500);
  await typeText(id, 'note from the shell');
  await sleep(800);
  assertRendered(id, 'study-04-note-editor');
  clickPage(id, 482, 862);
  await waitFor('the note saved', () => calls(backend, 'user_notes/create_note_v2').length === 1);
  assert.equal(calls(backend, 'user_notes/create_note_v2')[0].payload.describe, 'note from the shell');
  await sleep(1500);
  assertRendered(id, 'study-05-note-listed');
  clickPage(id, 300, 705);
  await sleep(1200);
  assertRendered(id, 'study-06-note-sheet');
  clickPage(id, 482, 773);
  await waitFor('the note on the clipboard', () => clipboardText() === 'note from the shell', 10000);
  await sleep(800);
  clickPage(id, 300, 705);
  await sleep(1200);
  clickPage(id, 482, 821);
  await sleep(1000);
  assertRendered(id, 'study-07-delete-confirm');
  clickPage(id, 482, 876);
  await waitFor('the note deleted', () => calls(backend, 'user_notes/delete_note').length === 1);
  await sleep(1200);
  assertRendered(id, 'study-08-no-notes');

  // A comment with a picture taken from the system file chooser.
  await pressKeys(id, 'Escape');
  await sleep(1000);
  clickPage(id, 100, 867);
  await sleep(1500);
  await typeText(id, 'comment from the shell');
  clickPage(id, 155, 803);
  const chooser = await waitFor('the file chooser', fileChooser, 20000);
  await pressKeys(chooser, 'ctrl+l');
  await sleep(500);
  await typeText(chooser, PICTURE, 20);
  // The location field may first take a Return for its completion: press until the chooser goes.
  await waitFor('the picture chosen', async () => {
    await pressKeys(chooser, 'Return');
    await sleep(1500);
    return !fileChooser();
  }, 20000);
  await sleep(1500);
  assertRendered(id, 'study-09-comment-with-picture');
  clickPage(id, 797, 865);
  const [upload] = await waitFor('the comment and its picture', async () => {
    const sent = await uploadsTo(backend, 'user_comments/update_image');
    return sent.length === 1 && sent;
  }, 20000);
  const [created] = calls(backend, 'user_comments/create_comment');
  assert.equal(created.payload.describe, 'comment from the shell');
  assert.equal(upload.files.length, 1);
  assert.equal(upload.files[0].field, 'user_comment_image');
  assert.match(upload.files[0].name, /^ico-empty-search\.(png|jpg)$/);
  assert.ok(upload.files[0].size > 0);
  await sleep(1500);
  assertRendered(id, 'study-10-comment-sent');

  assert.equal(await quitShell(id, shell), 0);
});
