// Notes, feedback and copying in the real shell against the substitute backend: a question
// answered, its explanation copied to the X clipboard ("复制(仅文字)"), a note written and
// deleted, feedback sent, a comment written with a picture from the file chooser. Screenshots
// are kept under TVR_ARTIFACTS.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { startBackend } from '../../devbackend/server.js';
import { uploadsTo } from './stack.mjs';
import { waitFor, settled, replied, startAtHome, pressKeys, typeText, runTool, assertRendered, quitShell, clickPage, visibleWindows } from './shell_driver.mjs';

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
  await settled(id, 'the chapter\'s question shown', { action: () => clickPage(id, 482, 658), until: () => replied(backend, 'questions/list') });
  await settled(id, 'the explanation shown', { action: () => pressKeys(id, 'a'), until: () => replied(backend, 'questions/answer_question') });
  assertRendered(id, 'study-01-answered');

  // The explanation's sheet: "复制(仅文字)" puts its plain text on the X clipboard.
  await settled(id, 'the explanation\'s sheet shown', { action: () => clickPage(id, 260, 710) });
  assertRendered(id, 'study-02-quote-sheet');
  await settled(id, 'the sheet closed after the copy', {
    action: () => clickPage(id, 482, 812),
    until: () => waitFor('the explanation on the clipboard', () => clipboardText() === '合并糖尿病肾病时首选ACEI或ARB类药物，可减少蛋白尿。', 10000),
  });

  await settled(id, 'the "看懂了" report shown', {
    action: () => clickPage(id, 828, 757),
    until: () => waitFor('the "看懂了" report', () => calls(backend, 'chapter_questions/useful_reporting').length === 1),
  });
  assertRendered(id, 'study-03-understood');

  // Notes: the list, the editor, typed text, saved; the note's sheet copies it, then deletes it.
  await settled(id, 'the note list shown', {
    action: () => clickPage(id, 807, 868),
    until: () => waitFor('the note list', () => calls(backend, 'user_notes/list').length === 1),
  });
  await settled(id, 'the note editor shown', { action: () => clickPage(id, 482, 862) });
  await settled(id, 'the typed note shown', { action: () => typeText(id, 'note from the shell') });
  assertRendered(id, 'study-04-note-editor');
  await settled(id, 'the saved note listed', {
    action: () => clickPage(id, 482, 862),
    until: () => waitFor('the note saved', () => calls(backend, 'user_notes/create_note_v2').length === 1),
  });
  assert.equal(calls(backend, 'user_notes/create_note_v2')[0].payload.describe, 'note from the shell');
  assertRendered(id, 'study-05-note-listed');
  await settled(id, 'the note\'s sheet shown', { action: () => clickPage(id, 300, 705) });
  assertRendered(id, 'study-06-note-sheet');
  await settled(id, 'the note\'s sheet closed after the copy', {
    action: () => clickPage(id, 482, 773),
    until: () => waitFor('the note on the clipboard', () => clipboardText() === 'note from the shell', 10000),
  });
  await settled(id, 'the note\'s sheet shown again', { action: () => clickPage(id, 300, 705) });
  await settled(id, 'the delete confirmation shown', { action: () => clickPage(id, 482, 821) });
  assertRendered(id, 'study-07-delete-confirm');
  await settled(id, 'the note list emptied', {
    action: () => clickPage(id, 482, 876),
    until: () => waitFor('the note deleted', () => calls(backend, 'user_notes/delete_note').length === 1),
  });
  assertRendered(id, 'study-08-no-notes');

  // A comment with a picture taken from the system file chooser.
  await settled(id, 'the note list closed', { action: () => pressKeys(id, 'Escape') });
  await settled(id, 'the comment editor shown', { action: () => clickPage(id, 100, 867) });
  await typeText(id, 'comment from the shell');
  clickPage(id, 155, 803);
  const chooser = await waitFor('the file chooser', fileChooser, 20000);
  await settled(chooser, 'the chooser\'s location field shown', { action: () => pressKeys(chooser, 'ctrl+l') });
  await typeText(chooser, PICTURE, 20);
  // The location field may first take a Return for its completion: press until the chooser
  // goes, each press given until the chooser has settled to take effect.
  await waitFor('the picture chosen', async () => {
    await pressKeys(chooser, 'Return');
    if (!fileChooser()) return true;
    await settled(chooser, 'the chooser after a Return').catch(() => {});
    return !fileChooser();
  }, 20000);
  await settled(id, 'the picture shown in the comment editor');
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
  await settled(id, 'the comment shown', { until: () => replied(backend, 'user_comments/create_comment') });
  assertRendered(id, 'study-10-comment-sent');

  assert.equal(await quitShell(id, shell), 0);
});
