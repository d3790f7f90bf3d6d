// The practice screen of the real shell as a screen reader gets it: the window's accessibility
// tree read over AT-SPI (the session's own accessibility bus) while a question is shown and
// after it was answered from the keyboard. And the desktop's high-contrast theme reaching the
// client as `prefers-contrast: more`.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { startBackend } from '../../devbackend/server.js';
import { join } from 'node:path';
import { waitFor, startAtHome, clickPage, pressKeys, quitShell, runTool, screenshot, artifacts } from './shell_driver.mjs';

const binary = process.env.CLIENT_E2E_BINARY;
const READER = fileURLToPath(new URL('./atspi_tree.py', import.meta.url));

// Debian's interpreter, which has the AT-SPI bindings, whatever python3 comes first on PATH.
const readTree = () => runTool('/usr/bin/python3', [READER], { timeoutMs: 60000, maxBuffer: 64 << 20 })
  .split('\n').filter(Boolean).map((line) => JSON.parse(line));

const optionNodes = (tree) => tree.filter((n) => ['radio button', 'check box'].includes(n.role) && /^[A-H]、/.test(n.name));
const node = (tree, role, name) => tree.find((n) => n.role === role && n.name === name);
// The stems in the tree: paragraphs that start with a question's position ("4、…"). (The web
// view also gives a container the text of everything under it, hidden parts included; a
// screen reader walks the objects, which is what this looks at.)
const stemPositions = (tree) => [...new Set(tree.filter((n) => n.role === 'paragraph').map((n) => /^(\d+)、/.exec(n.text)?.[1]).filter(Boolean))];

test('the practice screen over AT-SPI: options a radio group with verdicts in words, footer names and states, no neighbouring question', async (t) => {
  const backend = await startBackend({ port: 0, autoConfirmMs: 1000 });
  after(() => backend.close());
  const { shell, id } = await startAtHome(binary, backend);
  // A failed run must not leave its window holding the app's single instance for the next test.
  t.after(() => shell.child.kill('SIGKILL'));
  // The specified grey, by default (the high-contrast test below looks for its darker variant).
  const home = join(artifacts, 'a11y-home.png');
  screenshot(id, home);
  assert.deepEqual([colourCount(home, '#8A94A3') > 0, colourCount(home, '#4B5464')], [true, 0]);

  // The first chapter point of the practice list opens at its 4th question (a one-answer case).
  clickPage(id, 482, 658);
  await waitFor('the chapter set', () => backend.log.list({ path: 'questions/list' }).length > 0);
  const shown = await waitFor('the question in the tree', () => {
    const tree = readTree();
    return optionNodes(tree).length === 5 ? tree : null;
  }, 180000);

  // Question 3 before it has five checkboxes; none of them is in the tree.
  const options = optionNodes(shown);
  assert.deepEqual(options.map((n) => [n.role, n.name.slice(0, 2)]), ['A、', 'B、', 'C、', 'D、', 'E、'].map((l) => ['radio button', l]));
  assert.ok(options.every((n) => n.states.includes('focusable') && !n.states.includes('checked') && n.description === ''));
  assert.deepEqual(stemPositions(shown), ['4'], 'only the shown question is in the tree');

  const collect = node(shown, 'toggle button', '收藏');
  assert.ok(collect, 'the collect button is a toggle named 收藏');
  assert.ok(!collect.states.includes('pressed') && !collect.states.includes('checked'));
  assert.match(collect.description, /^(\d+人收藏)?$/);
  assert.ok(node(shown, 'push button', '评论'), 'the comments button is named 评论');
  for (const name of ['上一题', '笔记', '答题卡', '下一题']) assert.ok(node(shown, 'push button', name), `the ${name} button`);

  // A wrong answer by key: the chosen option checked and said wrong, the right one said so.
  await pressKeys(id, 'a');
  const answered = await waitFor('the verdict in the tree', () => {
    const tree = readTree();
    return optionNodes(tree).some((n) => n.description) ? tree : null;
  }, 30000);
  assert.deepEqual(optionNodes(answered).map((n) => [n.name.slice(0, 1), n.states.includes('checked'), n.description]), [
    ['A', true, '错误'], ['B', false, '正确答案'], ['C', false, ''], ['D', false, ''], ['E', false, ''],
  ]);

  // F collects: the toggle is pressed.
  await pressKeys(id, 'f');
  await waitFor('the collect', () => backend.log.list({ path: 'collect_questions/collect' }).length === 1);
  await waitFor('the pressed toggle', () => {
    const button = node(readTree(), 'toggle button', '收藏');
    return button && (button.states.includes('pressed') || button.states.includes('checked'));
  }, 20000);

  // The next question replaces this one in the tree.
  await pressKeys(id, 'Right');
  await waitFor('question 5 alone in the tree', () => {
    const positions = stemPositions(readTree());
    return positions.length === 1 && positions[0] === '5';
  }, 20000);
  await quitShell(id, shell);
});

// The home screen's secondary grey (#8a94a3) and its darker variant for more contrast, as the
// pixels of the window show them.
function colourCount(file, hex) {
  const histogram = runTool('convert', [file, '-format', '%c', 'histogram:info:-'], { maxBuffer: 64 << 20 });
  const line = histogram.split('\n').find((l) => l.toUpperCase().includes(` ${hex} `));
  return line ? Number(line.trim().split(':')[0]) : 0;
}

test('with the desktop\'s high-contrast theme the client draws its darker secondary texts', async () => {
  const backend = await startBackend({ port: 0, autoConfirmMs: 1000 });
  after(() => backend.close());
  // What GNOME's high-contrast switch sets for GTK 3 programs; the web view reads the theme's name.
  const { shell, id } = await startAtHome(binary, backend, { env: { GTK_THEME: 'HighContrast' } });
  const file = join(artifacts, 'a11y-home-high-contrast.png');
  await waitFor('the darker grey on home', () => {
    screenshot(id, file);
    return colourCount(file, '#4B5464') > 0;
  }, 20000);
  assert.equal(colourCount(file, '#8A94A3'), 0, 'no text keeps the lighter grey');
  await quitShell(id, shell);
});
