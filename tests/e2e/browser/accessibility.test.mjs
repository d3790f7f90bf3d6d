// axe-core (WCAG 2.1 A and AA rules) over the main screen states of the built client, with
// the substitute backend's data: at the specified colours only colour contrast may fail, and
// with the desktop asking for more contrast nothing serious fails at all.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { openRoute, view, waitUntil, withSignedIn, withStack, maskGone } from '../stack.mjs';
import { atPosition, chapterRoute, EXPLAIN, footerButton, option, slide } from './practice_screen.mjs';

const AXE_SOURCE = createRequire(import.meta.url).resolve('axe-core/axe.min.js', { paths: [new URL('../../../web/', import.meta.url).pathname] });
const WCAG_21_AA = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'];
const GRAVE = new Set(['critical', 'serious']);

// The violations on the page as it stands: rule, impact and the elements that fail.
async function audit(page) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ path: AXE_SOURCE });
  return page.evaluate(async (tags) => {
    const { violations } = await window.axe.run(document, { runOnly: { type: 'tag', values: tags }, resultTypes: ['violations'] });
    return violations.map((v) => ({ id: v.id, impact: v.impact, targets: v.nodes.map((n) => n.target.join(' ')) }));
  }, WCAG_21_AA);
}

// Failing elements counted by impact, for the figures printed with each run.
const byImpact = (violations) => violations.reduce((counts, v) => {
  counts[v.impact] = (counts[v.impact] || 0) + v.targets.length;
  return counts;
}, {});

const describe = (violations) => violations.map((v) => `${v.impact} ${v.id}: ${v.targets.slice(0, 4).join(', ')}${v.targets.length > 4 ? ' …' : ''}`).join('\n');

// Waits until the client sent no backend call for a while and no loading mask is up, so that
// the audit sees the screen as its replies left it.
async function settled(stack, what) {
  let seen = -1;
  let quietSince = Date.now();
  await waitUntil(`${what} to settle`, () => {
    const now = stack.backend.log.list().length;
    if (now !== seen) {
      seen = now;
      quietSince = Date.now();
    }
    return Date.now() - quietSince > 600;
  }, 15000);
  await maskGone(stack.page);
}

const shown = (selector) => (page) => view(page).locator(selector).first().waitFor({ timeout: 15000 });

// Signed-in screen states: a route, what shows that it is ready, and what to do on it.
const SIGNED_IN_STATES = [
  { name: 'home', route: '/pages/home/index', ready: shown('.point-row') },
  { name: 'category', route: '/pages/category/index', ready: shown('.exam') },
  { name: 'mine', route: '/pages/mine/index', ready: shown('.user-nickname') },
  { name: 'settings', route: '/pages/mine/settings/index', ready: shown('.tvr-page-body') },
  { name: 'profile', route: '/pages/mine/profile/index', ready: shown('input[name=nickname]') },
  { name: 'question banks', route: '/pages/exam_menu/index', ready: shown('.bank-card') },
  { name: 'courses', route: '/pages/course_list/index?examination_id=101', ready: shown('.progress-row') },
  { name: 'chapters', route: '/pages/chapter_menu_list/index?course_id=11', ready: shown('.progress-row') },
  { name: 'past papers', route: '/pages/chapter_menu_paper_list/index?course_id=21&title_name=药学专业知识（一）历年真题', ready: shown('.paper-head') },
  { name: 'paper courses', route: '/pages/course_paper_list/index?examination_id=101', ready: shown('.tvr-page-body') },
  { name: 'wrong questions', route: '/pages/error_question/index?type=1', ready: shown('.tvr-page-body') },
  { name: 'notes', route: `/pages/notes/index?title_name=${encodeURIComponent('全部笔记')}&tag=7`, ready: shown('.note-text') },
  { name: 'exam subjects', route: '/pages/simulated_exam_start/index', ready: shown('.subject-row') },
  { name: 'exam detail', route: '/pages/simulated_exam_detail/index?examination_config_id=601', ready: shown('.detail-button') },
  { name: 'practice result', route: '/pages/question_result/index?method=year_questions&paper_id=2123&course_id=21', ready: shown('.result-bar-button') },
  { name: 'exam result', route: '/pages/simulated_exam_result/index?examination_paper_id=9001', ready: shown('.tvr-page-body') },
  { name: 'daily exercise', route: '/pages/examination_course/index', ready: shown('.tvr-page-body') },
  { name: 'question', route: chapterRoute(1103), ready: (page) => atPosition(page, 1) },
  { name: 'question answered wrong', act: async (page) => { await option(page, 'C').click(); await slide(page).locator('.analysis').waitFor(); } },
  { name: 'answer card', act: async (page) => { await footerButton(page, 'card').click(); await page.locator('dialog[open] .answer-card').waitFor(); }, close: true },
  { name: 'settings popup', act: async (page) => { await view(page).locator('.header-tool', { hasText: '设置' }).click(); await page.locator('dialog.popup-layer[open]').waitFor(); }, close: true },
  { name: 'notes drawer', act: async (page) => { await footerButton(page, 'notes').click(); await page.locator('dialog[open] .note-list').waitFor(); }, close: true },
  { name: 'comment drawer', act: async (page) => { await view(page).locator('.footer-invite').click(); await page.locator('dialog.popup-layer[open]').waitFor(); }, close: true },
  { name: 'keys help', act: async (page) => { await page.keyboard.press('?'); await page.locator('dialog[open] .keys-help').waitFor(); }, close: true },
  { name: 'question, dark theme', act: async (page) => {
    await view(page).locator('.header-tool', { hasText: '设置' }).click();
    await page.locator('[data-setting="light_model"]').check();
    await page.keyboard.press('Escape');
    await view(page).locator('.practice-theme.dark').waitFor();
  } },
  { name: 'answer card, dark theme', act: async (page) => { await footerButton(page, 'card').click(); await page.locator('dialog[open] .answer-card').waitFor(); }, close: true },
  { name: 'explanation review', route: chapterRoute(1102, '&answer_position=1&no_skip_next=1', EXPLAIN), ready: (page) => atPosition(page, 1) },
];

// Audits every state in order on one signed-in client; returns the violations per state.
async function auditSignedIn(contrast) {
  const found = {};
  await withSignedIn({}, async (stack) => {
    const { page } = stack;
    if (contrast) await page.emulateMedia({ contrast });
    for (const state of SIGNED_IN_STATES) {
      if (state.route) await openRoute(page, state.route);
      if (state.ready) await state.ready(page);
      if (state.act) await state.act(page);
      await settled(stack, state.name);
      found[state.name] = await audit(page);
      if (state.close) {
        await page.keyboard.press('Escape');
        await waitUntil(`the popup of ${state.name} to close`, async () => (await page.locator('dialog.popup-layer[open]').count()) === 0);
      }
    }
  });
  return found;
}

// The login screen before consent (its popup), and after it.
async function auditSignedOut(contrast) {
  const found = {};
  await withStack({}, async (stack) => {
    const { page } = stack;
    if (contrast) await page.emulateMedia({ contrast });
    await page.getByText('同意并继续').waitFor();
    await settled(stack, 'the consent popup');
    found['consent popup'] = await audit(page);
    await page.getByText('同意并继续').click();
    await page.locator('img.qr-image').waitFor();
    await settled(stack, 'the login screen');
    found.login = await audit(page);
  });
  return found;
}

function report(label, found) {
  const all = Object.values(found).flat();
  const counts = byImpact(all);
  console.log(`axe ${label}: ${Object.keys(found).length} states, ${JSON.stringify(counts)}`);
  for (const [state, violations] of Object.entries(found)) {
    if (violations.length) console.log(`  ${state}: ${JSON.stringify(byImpact(violations))} ${violations.map((v) => v.id).join(' ')}`);
  }
}

function graveBeyond(found, allowed) {
  return Object.entries(found)
    .map(([state, violations]) => [state, violations.filter((v) => GRAVE.has(v.impact) && !allowed.has(v.id))])
    .filter(([, violations]) => violations.length)
    .map(([state, violations]) => `${state}:\n${describe(violations)}`);
}

test('at the specified colours only colour contrast may fail seriously', async () => {
  const found = { ...(await auditSignedOut(null)), ...(await auditSignedIn(null)) };
  report('default colours', found);
  assert.deepEqual(graveBeyond(found, new Set(['color-contrast'])), []);
});

test('when more contrast is asked for, no rule fails seriously', async () => {
  const found = { ...(await auditSignedOut('more')), ...(await auditSignedIn('more')) };
  report('prefers-contrast: more', found);
  assert.deepEqual(graveBeyond(found, new Set()), []);
});
