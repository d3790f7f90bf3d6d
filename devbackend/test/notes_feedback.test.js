// Notes on one question and the feedback endpoints: pages, create with quote and comment,
// edit, delete, pictures, corrections, ratings (sent as `raring`), key points.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { useBackend, api, control, signIn, upload } from './helpers.js';

const ctx = useBackend();

// The first ten questions of chapter 1103: the first carries sample notes and a mnemonic.
async function questions(device) {
  const { json } = await api(ctx.backend, 'questions/list', { ...device, method: 'chapter_questions', course_id: 11, chapter_menu_id: 1103, exam_mode: 1 });
  return json.chapter_questions;
}

const uploads = async (path) => (await control(ctx.backend, `uploads?path=${encodeURIComponent(path)}`, { method: 'GET' })).json.uploads;

test('question records carry the study material by position', async () => {
  const device = await signIn(ctx.backend);
  const [first, second, third] = await questions(device);
  assert.ok(first.recite_book_point.id && first.recite_book_point_content && first.expand_content && first.expand_explain_content);
  assert.ok(second.recite_book_point_url && second.expand_content_url && !second.recite_book_point);
  assert.equal(third.recite_book_point, undefined);
  assert.ok(third.chapter_point_content);
});

test('the note list pages by ten; a note written here comes first and quotes the explanation', async () => {
  const device = await signIn(ctx.backend);
  const [first] = await questions(device);
  const page = async (n) => (await api(ctx.backend, 'user_notes/list', { ...device, chapter_question_id: first.id, page: n })).json;
  assert.deepEqual([(await page(1)).user_notes.length, (await page(3)).user_notes.length, (await page(1)).total_page], [10, 3, 3]);

  const created = (await api(ctx.backend, 'user_notes/create_note_v2', { ...device, chapter_question_id: first.id, describe: '  我的笔记  ', synchronous_comment: 0, refer_type: 1 })).json;
  assert.equal(created.error_code, 0);
  assert.equal(created.user_comment, undefined);
  assert.equal(created.user_note.describe, '我的笔记');
  assert.equal(created.user_note.refer_data.content, first.explain);
  const top = (await page(1)).user_notes[0];
  assert.equal(top.note_id, created.user_note.note_id);
  assert.equal((await page(1)).total_page, 3, '24 notes still fit three pages');
});

test('a note published as a comment heads the comment thread', async () => {
  const device = await signIn(ctx.backend);
  const [, second] = await questions(device);
  const created = (await api(ctx.backend, 'user_notes/create_note_v2', { ...device, chapter_question_id: second.id, describe: '同步的笔记', synchronous_comment: 1, refer_type: 3 })).json;
  assert.equal(created.user_comment.describe, '同步的笔记');
  assert.equal(created.user_note.refer_data, null, 'a question without a mnemonic has nothing to quote');
  const thread = (await api(ctx.backend, 'user_comments/more_list', { ...device, chapter_question_id: second.id, page: 1 })).json;
  assert.equal(thread.users_comments[0].comment_id, created.user_comment.comment_id);
});

test('refusals: blank or long text, unknown question or note, guests', async () => {
  const device = await signIn(ctx.backend);
  const [first] = await questions(device);
  const cases = [
    ['user_notes/create_note_v2', { chapter_question_id: first.id, describe: '   ' }, '请输入笔记内容'],
    ['user_notes/create_note_v2', { chapter_question_id: first.id, describe: '字'.repeat(501) }, '笔记不能超过500字'],
    ['user_notes/create_note_v2', { chapter_question_id: 5, describe: 'x' }, '试题不存在'],
    ['user_notes/update_note', { note_id: 'nope', describe: 'x' }, '笔记不存在'],
    ['user_notes/delete_note', { note_id: 'nope' }, '笔记不存在'],
    ['chapter_questions/correction', { chapter_question_id: first.id, remark: ' ', type: 0 }, '请输入问题内容'],
    ['question_scoring_records/score', { chapter_question_id: first.id, rating: 5 }, '请选择评分'],
    ['question_scoring_records/score', { chapter_question_id: first.id, raring: 4, remark: '' }, '请输入内容'],
    ['collect_chapter_points/collect', { e_book_point_id: 0, chapter_point_id: 1 }, '无法收藏该考点'],
  ];
  for (const [path, fields, reason] of cases) {
    const { json } = await api(ctx.backend, path, { ...device, ...fields });
    assert.deepEqual([path, json.error_code, json.error_reason], [path, 1, reason]);
  }
  const guest = await api(ctx.backend, 'user_notes/list', { sid: device.guestSid, chapter_question_id: first.id });
  assert.equal(guest.json.error_code, -100);
});

test('editing keeps or drops the picture; deleting removes the note', async () => {
  const device = await signIn(ctx.backend);
  const [first] = await questions(device);
  const { user_note: note } = (await api(ctx.backend, 'user_notes/create_note_v2', { ...device, chapter_question_id: first.id, describe: '有图' })).json;
  const bytes = Buffer.from('a picture');
  const stored = await upload(ctx.backend, 'user_notes/update_image', { sid: device.sid, code: 'c', pf: 'desktop', an: '1', user_note_id: note.note_id }, [['user_note_image', bytes, 'n.jpg']]);
  assert.match(stored.image_url, /^data:image\/jpeg;base64,/);
  const [received] = await uploads('user_notes/update_image');
  assert.deepEqual([received.fields.user_note_id, received.fields.pf, received.files[0].size], [note.note_id, 'desktop', bytes.length]);

  const list = async () => (await api(ctx.backend, 'user_notes/list', { ...device, chapter_question_id: first.id })).json.user_notes;
  await api(ctx.backend, 'user_notes/update_note', { ...device, note_id: note.note_id, describe: '改过' });
  assert.deepEqual([(await list())[0].describe, (await list())[0].image_url], ['改过', stored.image_url]);
  await api(ctx.backend, 'user_notes/update_note', { ...device, note_id: note.note_id, describe: '无图', del_image: 1 });
  assert.equal((await list())[0].image_url, '');
  await api(ctx.backend, 'user_notes/delete_note', { ...device, note_id: note.note_id });
  assert.notEqual((await list())[0].note_id, note.note_id);
});

test('corrections reply with an id and messages; their pictures are kept with the fields', async () => {
  const device = await signIn(ctx.backend);
  const [first] = await questions(device);
  const categories = async (type) => (await api(ctx.backend, 'chapter_questions/correction_list', { ...device, error_type: type })).json.corrections;
  assert.deepEqual((await categories(1)).map((c) => c.type), [1, 2, 3]);
  assert.deepEqual(await categories(3), []);

  const report = (await api(ctx.backend, 'chapter_questions/correction', { ...device, chapter_question_id: first.id, remark: '答案错了', type: 1 })).json;
  assert.deepEqual(report.message, ['感谢您的纠错！', '核实后我们会及时更正。']);
  const keypoint = (await api(ctx.backend, 'chapter_questions/correction', { ...device, chapter_question_id: first.id, remark: '没帮助', type: 30, chapter_point_id: 7 })).json;
  assert.deepEqual(keypoint.message, []);

  const files = [1, 2, 3].map((n) => [`correction_image${n}`, Buffer.from(`p${n}`), `${n}.jpg`]);
  const reply = await upload(ctx.backend, 'chapter_questions/update_correction', { sid: device.sid, correction_question_id: report.correction_question_id }, files);
  assert.equal(reply.error_code, 0);
  const [kept] = await uploads('chapter_questions/update_correction');
  assert.deepEqual(kept.files.map((f) => f.field), ['correction_image1', 'correction_image2', 'correction_image3']);
  const unknown = await upload(ctx.backend, 'chapter_questions/update_correction', { sid: device.sid, correction_question_id: 'x' }, files);
  assert.equal(unknown.error_reason, '记录不存在');
});

test('a five-star rating needs no text and comes back with its record id', async () => {
  const device = await signIn(ctx.backend);
  const [first] = await questions(device);
  const rated = (await api(ctx.backend, 'question_scoring_records/score', { ...device, chapter_question_id: first.id, raring: 5 })).json;
  assert.equal(rated.error_code, 0);
  const picture = await upload(ctx.backend, 'question_scoring_records/update_score', { sid: device.sid, question_scoring_record_id: rated.question_scoring_record_id }, [['correction_image1', Buffer.from('x'), 'r.jpg']]);
  assert.equal(picture.error_code, 0);
});

test('key points: one collectable and one not; collecting flips per user', async () => {
  const device = await signIn(ctx.backend);
  const [first] = await questions(device);
  const points = async () => (await api(ctx.backend, 'chapter_points/detail_list', { ...device, chapter_question_ids: first.id, test_id: first.test_id })).json;
  const { e_book_points: list, url } = await points();
  assert.match(url, /^\/touch\//);
  assert.deepEqual(list.map((p) => p.e_book_point_id > 0), [true, false]);
  const collect = () => api(ctx.backend, 'collect_chapter_points/collect', { ...device, e_book_point_id: list[0].e_book_point_id, chapter_point_id: list[0].id });
  await collect();
  assert.equal((await points()).e_book_points[0].is_collect, 1);
  await collect();
  assert.equal((await points()).e_book_points[0].is_collect, 0);
});
