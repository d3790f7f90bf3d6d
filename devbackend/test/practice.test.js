// Practice sets over loopback HTTP: windows and continuation tokens, summaries and the
// set's links, recorded answers (also when a share of submissions is lost), the card,
// resets, collect, and the media files.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBackend, api, wxcx, control, activate } from './helpers.js';
import { isRight } from '../src/practice-records.js';

const ctx = useBackend();

const FRESH_CHAPTER = { method: 'chapter_questions', course_id: 11, chapter_menu_id: 1103, exam_mode: 1 }; // 50, none done
const STARTED_CHAPTER = { method: 'chapter_questions', course_id: 11, chapter_menu_id: 1102, exam_mode: 1 }; // 40, 25 done, 19 right
const SEVEN = { method: 'chapter_point_questions', chapter_point_id: 110102, exam_mode: 1 }; // 7, none done
const BIG = { method: 'chapter_point_questions', chapter_point_id: 110104, exam_mode: 1 }; // 5,000, 1,200 done

const positions = (reply) => reply.chapter_questions.map((q) => q.index + 1);
const range = (from, to) => Array.from({ length: to - from + 1 }, (_, i) => from + i);

async function practise(set) {
  const device = await activate(ctx.backend);
  const call = async (path, fields = {}) => (await api(ctx.backend, path, { ...device, ...set, ...fields })).json;
  return { device, call, list: (fields) => call('questions/list', fields) };
}

async function recorded(query) {
  const { json } = await control(ctx.backend, `practice/answers?${new URLSearchParams(query)}`, { method: 'GET' });
  return json.answers;
}

const linkQuery = (link) => Object.fromEntries(new URL(link.replace('app://', 'http://app/')).searchParams);

test('every practice link of the catalogue opens its set with the size the catalogue shows', async () => {
  const device = await activate(ctx.backend);
  const links = [];
  for (const { id } of (await api(ctx.backend, 'courses/list_v5', device)).json.courses) {
    const chapters = (await api(ctx.backend, 'chapter_menus/index_v5', { ...device, course_id: id })).json.chapter_menus;
    links.push(...chapters.map((c) => [c.url, c.total_num]));
  }
  for (const { id } of (await api(ctx.backend, 'courses/list_old_exam', device)).json.courses) {
    links.push(...(await api(ctx.backend, 'chapter_menus/list_old_exam', { ...device, course_id: id })).json.chapter_menus.map((p) => [p.url, p.total_num]));
  }
  const banks = (await api(ctx.backend, 'home_uni/exam_menu', device, { method: 'GET' })).json.exam_menus;
  links.push(...banks.flatMap((bank) => bank.list ?? []).map((p) => [p.chapter_point_url, p.all_num]));
  assert.ok(links.length >= 15);
  for (const [link, size] of links) {
    const reply = (await api(ctx.backend, 'questions/list', { ...device, ...linkQuery(link) })).json;
    assert.deepEqual([reply.error_code, reply.total_entries], [0, size], link);
  }
});

test('a set opens with all seven types, media, pictures and key points', async () => {
  const { list } = await practise(SEVEN);
  const reply = await list();
  assert.deepEqual(reply.chapter_questions.map((q) => q.style_type), ['ATEST', 'PDTEST', 'XTEST', 'A3TEST', 'BTEST', 'TKTEST', 'JDTEST']);
  assert.ok(reply.chapter_questions.every((q) => q.chapter_point_content && q.chapter_point_demand >= 1 && q.chapter_point_demand <= 5));
  assert.ok(reply.chapter_questions[3].front_title);
  assert.equal(reply.chapter_questions[4].test_items.length, 3);
  const big = (await practise(BIG));
  const window2 = await big.list({ answer_position: 1201, no_skip_next: 1 });
  const fields = window2.chapter_questions.flatMap((q) => [q.question_audio_url, q.question_video_url, q.explain_video]).filter(Boolean);
  assert.ok(fields.length >= 2 && fields.every((url) => url.startsWith(`${ctx.backend.url}/media/`)));
  const media = await fetch(fields[0]);
  assert.equal(media.status, 200);
  const pictures = window2.chapter_questions.flatMap((q) => [q.title, ...q.selected_items.map((o) => o.content)]).join('');
  assert.match(pictures, /<img src="data:image\/svg\+xml;base64,/);
});

test('windows: ten at a time, forward by position, back to the window before, tokens per set', async () => {
  const { list } = await practise(FRESH_CHAPTER);
  const first = await list();
  assert.deepEqual([positions(first), first.answer_position, first.total_entries], [range(1, 10), 0, 50]);
  const next = await list({ param_data: first.param_data, answer_position: 11 });
  assert.deepEqual([positions(next), next.answer_position, next.no_skip_next], [range(11, 20), 11, 1]);
  assert.notEqual(next.param_data, first.param_data);
  const back = await list({ param_data: next.param_data, answer_position: 20 });
  assert.deepEqual([positions(back), back.answer_position], [range(11, 20), 20]);
  const asked = await list({ answer_position: 5, no_skip_next: 0 });
  assert.deepEqual([positions(asked), asked.answer_position, asked.no_skip_next], [range(1, 10), 5, 0]);
  const carried = await list({ answer_position: 11, no_skip_next: 0, param_data: asked.param_data });
  assert.deepEqual([carried.answer_position, carried.no_skip_next], [11, 1], 'a later window opens on the asked position');
  const last = await list({ param_data: first.param_data, answer_position: 99 });
  assert.deepEqual([positions(last), last.answer_position], [range(41, 50), 50]);

  const other = await (await practise(SEVEN)).list();
  for (const [token, why] of [[other.param_data, 'another set'], ['garbage', 'not a token'], ['undefined', 'an absent value sent as text']]) {
    const refused = await list({ param_data: token, answer_position: 11 });
    assert.notEqual(refused.error_code, 0, why);
    assert.ok(refused.error_reason, why);
  }
  assert.notEqual((await list({ method: '' })).error_code, 0);
  assert.notEqual((await list({ chapter_menu_id: 9999 })).error_code, 0);
  assert.notEqual((await list({ method: 'daily_exercise_questions', examination_id: 102 })).error_code, 0, 'an exam without questions');
});

test('a started set reopens after the position reached last; a closed window moves that on', async () => {
  const { list, call } = await practise(STARTED_CHAPTER);
  const opened = await list();
  assert.deepEqual([opened.answer_position, opened.no_skip_next, positions(opened)], [25, 0, range(21, 30)]);
  assert.deepEqual(opened.chapter_questions.map((q) => Boolean(q.user_answer)), range(21, 30).map((p) => p <= 25));
  const last = opened.chapter_questions.at(-1);
  assert.equal((await call('questions/node_result_v2', { param_data: opened.param_data, chapter_question_id: last.id })).error_code, 0);
  const reopened = await list();
  assert.deepEqual([reopened.answer_position, reopened.no_skip_next], [30, 0]);
  // Explanation review asks to open on the position itself.
  assert.equal((await list({ exam_mode: 5, no_skip_next: 1 })).no_skip_next, 1);
});

test('summaries and links: node result before the last window, the finish link in it, daily sets, promotion popups on opening', async () => {
  const cases = [
    [FRESH_CHAPTER, 1, 'complete_result'],
    [{ method: 'year_questions', course_id: 21, paper_id: 2124, exam_mode: 1 }, 0, 'complete_result'],
    [{ ...BIG }, 1, 'point_result'],
  ];
  for (const [set, showNode, finish] of cases) {
    const { list } = await practise(set);
    const first = await list({ answer_position: 1 });
    assert.equal(first.is_show_node, showNode);
    assert.match(first.url, new RegExp(`^app://questions/node_result\\?method=${set.method}&`));
    const end = await list({ answer_position: first.total_entries, param_data: first.param_data });
    assert.match(end.url, new RegExp(`^app://questions/${finish}\\?method=${set.method}&`));
    // Back from a summary the link carries close=1 and the token; it still names the set.
    const after = linkQuery(`${first.url}&close=1&param_data=${first.param_data}&answer_position=11`);
    assert.deepEqual(positions(await list(after)), range(11, 20));
  }
  const daily = await (await practise({ method: 'daily_exercise_questions', examination_id: 201, exam_mode: 1 })).list();
  assert.deepEqual([daily.total_entries, daily.url, daily.examination_name],
    [10, '/pages/node_result/index?method=daily_exercise_questions&examination_id=201', '一级建造师（建筑工程）']);

  const qr = await practise({ method: 'chapter_questions', course_id: 12, chapter_menu_id: 1201, exam_mode: 1 });
  const withQr = await qr.list();
  assert.deepEqual([withQr.alert.alert_type, Boolean(withQr.alert.qr_code_url && withQr.alert.two_title)], [1, true]);
  for (const later of [{ param_data: withQr.param_data, answer_position: 11 }, { answer_position: 5 }]) {
    assert.equal((await qr.list(later)).alert, undefined, JSON.stringify(later));
  }
  const share = (await (await practise({ method: 'year_questions', course_id: 21, paper_id: 2123, exam_mode: 1 })).list()).alert;
  assert.equal(share.alert_type, 2);
  for (const field of ['two_desc', 'two_bottom_desc', 'share_xcx_title', 'share_xcx_path', 'share_cover_image']) assert.ok(share[field], field);
  assert.equal((await wxcx(ctx.backend, 'shares/applet_detail', { sid: qr.device.sid, share_type: 42, share_source: 3, data: '%7B%7D' })).json.error_code, 0);
});

test('judging by type', () => {
  const cases = [
    [{ style_type: 'ATEST', answer: 'B' }, 'B', true],
    [{ style_type: 'ATEST', answer: 'AB' }, 'BA', false],
    [{ style_type: 'XTEST', answer: 'AC' }, 'CA', true],
    [{ style_type: 'A3TEST', answer: 'ABD' }, 'AB', false],
    [{ style_type: 'BTEST', answer: 'A,B,C' }, 'ABC', true],
    [{ style_type: 'BTEST', answer: 'AB' }, 'A, B', true],
    [{ style_type: 'BTEST', answer: 'A,B,C' }, 'A,C', false],
    [{ style_type: 'TKTEST', answer: '体内过程' }, '体内过程 ', false],
    [{ style_type: 'JDTEST', answer: '' }, '要点', false],
  ];
  for (const [template, answer, right] of cases) assert.equal(isRight(template, answer), right, `${template.style_type} ${template.answer} ← ${answer}`);
});

test('answers are recorded with their verdict; a resend leaves the record as it was', async () => {
  const { device, call, list } = await practise(SEVEN);
  const opened = await list();
  const [single, , multiple, , matching, blank] = opened.chapter_questions;
  const answer = (question, text) => call('questions/answer_question', { param_data: opened.param_data, answer_position: question.index, chapter_question_id: question.id, answer: text });
  for (const [question, text] of [[single, 'A'], [multiple, 'CEBA'], [matching, 'A,B,C'], [blank, '体内过程']]) assert.equal((await answer(question, text)).error_code, 0);
  const query = { sid: device.sid, ...SEVEN };
  const before = await recorded(query);
  assert.deepEqual(before.map((r) => [r.answer_position, r.answer, r.status]), [[1, 'A', 0], [3, 'CEBA', 1], [5, 'A,B,C', 1], [6, '体内过程', 1]]);
  assert.equal((await answer(multiple, 'CEBA')).error_code, 0);
  assert.deepEqual(await recorded(query), before);
  assert.deepEqual([(await list()).answer_position, (await list()).no_skip_next], [6, 0], 'the resend did not move the reopening position');

  for (const [question, text, why] of [[single, '', 'empty'], [blank, '字'.repeat(3001), 'over 3,000 characters'], [{ id: 999, index: 0 }, 'A', 'not a question of the set']]) {
    assert.notEqual((await answer(question, text)).error_code, 0, why);
  }
  assert.equal((await answer(blank, '字'.repeat(3000))).error_code, 0);
  assert.deepEqual(await recorded({ sid: (await activate(ctx.backend)).sid }), [], 'another device has no answers');
});

test('a switch loses a seeded share of submissions; every answer lands once they are resent', async () => {
  // Answers 20 questions, resending each until it gets a reply, as the client's queue does.
  async function submitAll(fail) {
    await control(ctx.backend, 'switches', { body: { path: 'questions/answer_question', fail, share: 0.3, seed: 7 } });
    const { device, list } = await practise(BIG);
    const opened = await list({ answer_position: 2001 });
    const later = await list({ answer_position: 2011, param_data: opened.param_data });
    const lost = [];
    for (const question of [...opened.chapter_questions, ...later.chapter_questions]) {
      const fields = { ...device, ...BIG, param_data: later.param_data, answer_position: question.index, chapter_question_id: question.id, answer: 'A' };
      for (let attempt = 0; ; attempt += 1) {
        try {
          assert.equal((await api(ctx.backend, 'questions/answer_question', fields)).json.error_code, 0);
          break;
        } catch (error) {
          if (!(error instanceof TypeError)) throw error; // fetch failed: the connection was dropped
          lost.push(`${question.index}:${attempt}`);
        }
      }
    }
    const answered = (await recorded({ sid: device.sid, ...BIG })).filter((r) => r.answer_position > 2000);
    return { lost, answered: answered.map((r) => r.answer_position) };
  }
  for (const bad of [{ share: 0 }, { share: 1.5 }, { share: '0.3' }, { share: 0.3, seed: 1.5 }]) {
    const { status } = await control(ctx.backend, 'switches', { body: { path: 'questions/answer_question', fail: 'drop', ...bad } });
    assert.equal(status, 400, JSON.stringify(bad));
  }
  const dropped = await submitAll('drop');
  assert.ok(dropped.lost.length > 0 && dropped.lost.length < 20, `lost ${dropped.lost.length}`);
  assert.deepEqual(dropped.answered, range(2001, 2020));
  await control(ctx.backend, 'reset');
  // The answer is kept but its reply lost: the resend finds it recorded already.
  const replyLost = await submitAll('drop_reply');
  assert.deepEqual(replyLost.lost, dropped.lost, 'the same seed loses the same submissions');
  assert.deepEqual(replyLost.answered, range(2001, 2020));
});

test('the card pages a hundred at a time with totals over the whole set', async () => {
  const { call, list } = await practise(BIG);
  const { param_data: token } = await list();
  const card = (position) => call('questions/card', { param_data: token, current_position: position });
  const cases = [[1, 1, 1, 100], [100, 1, 1, 100], [101, 2, 101, 200], [4901, 50, 4901, 5000], [5000, 50, 4901, 5000], [0, 1, 1, 100], [7000, 50, 4901, 5000]];
  for (const [position, page, from, to] of cases) {
    const reply = await card(position);
    assert.deepEqual([reply.current_page, reply.total_page, reply.card_list[0].answer_position, reply.card_list.at(-1).answer_position],
      [page, 50, from, to], `position ${position}`);
  }
  const first = await card(1);
  assert.deepEqual([first.right_num, first.error_num, first.unfinish_num], [960, 240, 3800]);
  const pages = [...(await card(1200)).card_list, ...(await card(1201)).card_list];
  const around = pages.filter((e) => e.answer_position >= 1199 && e.answer_position <= 1201);
  assert.deepEqual(around.map((e) => e.status), [1, 0, -1]);
  assert.equal(linkQuery(around[2].url).answer_position, '1201');
  assert.equal(linkQuery(around[2].url).no_skip_next, '1');

  const small = await practise({ ...SEVEN, exam_mode: 5 });
  const reply = await small.call('questions/card', { current_position: 1 });
  assert.deepEqual([reply.current_page, reply.total_page, reply.card_list.length, reply.unfinish_num], [1, 1, 7, 7]);
  assert.equal(linkQuery(reply.card_list[0].url).exam_mode, '5', 'explanation review reopens in review');
});

test('clearing a set, redoing one question, collecting', async () => {
  const { device, call, list } = await practise(STARTED_CHAPTER);
  const opened = await list();
  const answered = opened.chapter_questions[0];
  const redo = await call('questions/reset_single_question', { param_data: opened.param_data, chapter_question_id: answered.id });
  assert.equal(redo.error_code, 0);
  assert.equal((await list({ answer_position: 21 })).chapter_questions[0].user_answer, '');
  assert.equal((await recorded({ sid: device.sid, ...STARTED_CHAPTER })).length, 24);

  const cleared = await call('questions/card_reset', { param_data: opened.param_data });
  assert.equal(cleared.url, 'app://questions/list?method=chapter_questions&chapter_menu_id=1102&exam_mode=1');
  assert.deepEqual(await recorded({ sid: device.sid, ...STARTED_CHAPTER }), []);
  assert.notEqual((await list({ param_data: opened.param_data })).error_code, 0, 'a token from before the reset is refused');
  const fresh = await list(linkQuery(cleared.url));
  assert.deepEqual([fresh.answer_position, positions(fresh)[0]], [0, 1]);

  const question = fresh.chapter_questions[3];
  const collect = (isAdd, id = question.id) => api(ctx.backend, 'collect_questions/collect', { ...device, chapter_question_id: id, is_add: isAdd, chapter_menu_id: 1102, param_data: fresh.param_data }, { method: 'GET' });
  assert.equal((await collect(1)).json.error_code, 0);
  const collected = (await list({ param_data: fresh.param_data, answer_position: 1 })).chapter_questions[3];
  assert.deepEqual([collected.is_collect, collected.collect_num], [1, question.collect_num + 1]);
  assert.equal((await collect(0)).json.error_code, 0);
  assert.equal((await list({ param_data: fresh.param_data, answer_position: 1 })).chapter_questions[3].is_collect, 0);
  assert.notEqual((await collect(2)).json.error_code, 0);
  assert.notEqual((await collect(1, 123)).json.error_code, 0);
});

test('question-type help and settings reports', async () => {
  const { device, list } = await practise(SEVEN);
  const questions = (await list()).chapter_questions;
  const help = async (id) => (await api(ctx.backend, 'chapter_questions/style_explains', { ...device, chapter_question_id: id })).json;
  assert.match((await help(questions[4].id)).style_explains, /^配伍选择题/);
  assert.notEqual((await help(5)).error_code, 0);
  const cases = [['font', 3, 0], ['font', 4, 1], ['auto_next', 0, 0], ['light_model', 1, 0], ['reading_model', 2, 1], ['node_explain', 1, 0], ['unknown', 1, 1], ['__proto__', 1, 1]];
  for (const [event, value, failed] of cases) {
    const { error_code: code } = (await api(ctx.backend, 'users/user_app_setting', { ...device, event, value })).json;
    assert.equal(code === 0 ? 0 : 1, failed, `${event}=${value}`);
  }
});

test('media files are served with their types and byte ranges', async () => {
  const url = (name) => `${ctx.backend.url}/media/${name}`;
  const whole = await fetch(url('question.webm'));
  const size = (await whole.arrayBuffer()).byteLength;
  assert.deepEqual([whole.status, whole.headers.get('content-type'), whole.headers.get('accept-ranges')], [200, 'video/webm', 'bytes']);
  const part = await fetch(url('question.ogg'), { headers: { Range: 'bytes=4-11' } });
  const bytes = Buffer.from(await part.arrayBuffer());
  assert.equal(part.status, 206);
  assert.match(part.headers.get('content-type'), /^audio\/ogg/);
  assert.match(part.headers.get('content-range'), /^bytes 4-11\/\d+$/);
  assert.equal(bytes.length, 8);
  assert.equal((await fetch(url('question.webm'), { headers: { Range: `bytes=${size}-` } })).status, 416);
  for (const missing of ['nothing.ogg', '..%2Fpackage.json']) assert.equal((await fetch(url(missing))).status, 404, missing);
});
