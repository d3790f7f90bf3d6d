// Comment threads, record book, notes search and multipart uploads over loopback HTTP.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash, randomBytes } from 'node:crypto';
import { useBackend, api, control, signIn } from './helpers.js';

const ctx = useBackend();

// Questions of chapter 1103 (50 questions); their thread sizes follow the id.
async function questionIds(device) {
  const { json } = await api(ctx.backend, 'questions/list', { ...device, method: 'chapter_questions', course_id: 11, chapter_menu_id: 1103, exam_mode: 1 });
  return json.chapter_questions.map((q) => ({ id: q.id, comments: q.comment_num }));
}

async function threadOf(device, size) {
  const found = (await questionIds(device)).find((q) => q.comments === size);
  assert.ok(found, `a question with ${size} comments`);
  return found.id;
}

async function upload(path, fields, files) {
  const form = new FormData();
  for (const [name, value] of Object.entries(fields)) form.append(name, String(value));
  for (const [name, bytes, fileName] of files) form.append(name, new Blob([bytes], { type: 'image/jpeg' }), fileName);
  const response = await fetch(`${ctx.backend.url}/api/${path}`, { method: 'POST', body: form });
  return response.json();
}

const uploads = async (path) => (await control(ctx.backend, `uploads?path=${encodeURIComponent(path)}`, { method: 'GET' })).json.uploads;

test('a long thread comes in pages of ten with its counts, newest first', async () => {
  const device = await signIn(ctx.backend);
  const id = await threadOf(device, 35);
  const pages = [];
  for (const page of [1, 2, 3, 4, 5]) pages.push((await api(ctx.backend, 'user_comments/more_list', { ...device, chapter_question_id: id, page })).json);
  assert.deepEqual(pages.map((p) => p.users_comments.length), [10, 10, 10, 5, 0]);
  assert.deepEqual([pages[0].total_page, pages[0].total_entries, pages[3].current_page], [4, 35, 4]);
  const all = pages.flatMap((p) => p.users_comments);
  assert.equal(new Set(all.map((c) => c.comment_id)).size, 35);
  assert.ok(all.some((c) => c.image_url) && all.some((c) => c.refer_data) && all.some((c) => c.is_self === 1) && all.some((c) => c.is_self === 0));
  const unknown = await api(ctx.backend, 'user_comments/more_list', { ...device, chapter_question_id: 1, page: 1 });
  assert.equal(unknown.json.error_code, 1);
});

test('replies page in tens after the two that come with the comment; likes count once', async () => {
  const device = await signIn(ctx.backend);
  const id = await threadOf(device, 35);
  const first = (await api(ctx.backend, 'user_comments/more_list', { ...device, chapter_question_id: id })).json.users_comments;
  const long = first.find((c) => c.reply_num === 13);
  assert.equal(long.list.length, 2);
  const page2 = (await api(ctx.backend, 'user_comment_replies/list', { ...device, user_comment_id: long.comment_id, page: 2 })).json;
  assert.deepEqual([page2.list.length, page2.current_page, page2.total_entries], [3, 2, 13]);
  for (let i = 0; i < 2; i += 1) await api(ctx.backend, 'user_comments/like_comment', { ...device, comment_id: long.comment_id });
  await api(ctx.backend, 'user_comment_replies/like_user_comment_reply', { ...device, user_comment_reply_id: page2.list[0].user_comment_reply_id });
  const again = (await api(ctx.backend, 'user_comments/more_list', { ...device, chapter_question_id: id })).json.users_comments.find((c) => c.comment_id === long.comment_id);
  assert.deepEqual([again.is_zan, again.like_num], [true, long.like_num + 1]);
  const replies = (await api(ctx.backend, 'user_comment_replies/list', { ...device, user_comment_id: long.comment_id, page: 2 })).json.list;
  assert.equal(replies[0].is_zan, true);
});

test('writing, replying and deleting: only one’s own goes, texts are checked', async () => {
  const device = await signIn(ctx.backend);
  const id = await threadOf(device, 3);
  const call = async (path, fields) => (await api(ctx.backend, path, { ...device, ...fields })).json;
  for (const [describe, reason] of [['  ', '请输入内容'], ['字'.repeat(501), '内容不能超过500字']]) {
    assert.deepEqual((({ error_code: c, error_reason: r }) => [c, r])(await call('user_comments/create_comment', { chapter_question_id: id, describe })), [1, reason]);
  }
  const created = await call('user_comments/create_comment', { chapter_question_id: id, describe: '新评论', refer_data: JSON.stringify({ content: '引用' }) });
  const comment = created.users_comment;
  assert.deepEqual([comment.describe, comment.refer_data, comment.is_self, comment.user_nickname], ['新评论', { content: '引用' }, 1, '张晓明']);
  const thread = (await call('user_comments/more_list', { chapter_question_id: id })).users_comments;
  assert.deepEqual([thread.length, thread[0].comment_id], [4, comment.comment_id]);

  const reply = (await call('user_comment_replies/create', { chapter_question_id: id, user_comment_id: comment.comment_id, content: '回一句' })).user_comment_reply;
  assert.equal(reply.content, '回一句');
  const others = thread.find((c) => c.is_self === 0);
  assert.deepEqual(await call('user_comments/delete_comment', { comment_id: others.comment_id }), { error_code: 1, error_reason: '只能删除自己的评论' });
  assert.equal((await call('user_comment_replies/delete', { user_comment_reply_id: reply.user_comment_reply_id })).error_reason, '删除成功');
  assert.equal((await call('user_comments/delete_comment', { comment_id: comment.comment_id })).error_reason, '删除成功');
  assert.equal((await call('user_comments/more_list', { chapter_question_id: id })).users_comments.length, 3);
});

test('uploads keep their form fields and bytes, and attach the picture to the comment', async () => {
  const device = await signIn(ctx.backend);
  const id = await threadOf(device, 0);
  const { users_comment: comment } = (await api(ctx.backend, 'user_comments/create_comment', { ...device, chapter_question_id: id, describe: '带图' })).json;
  const bytes = randomBytes(3 * 1024 * 1024);
  const fields = { sid: device.sid, code: 'tavro', pf: 'mac', an: '4.0', user_comment_id: comment.comment_id };
  const response = await upload('user_comments/update_image', fields, [['user_comment_image', bytes, 'photo.jpg']]);
  assert.equal(response.error_code, 0);
  assert.equal(Buffer.from(response.image_url.split(',')[1], 'base64').equals(bytes), true);
  const [stored] = await uploads('user_comments/update_image');
  assert.deepEqual(stored.fields, { code: 'tavro', pf: 'mac', an: '4.0', user_comment_id: comment.comment_id });
  assert.deepEqual(stored.files, [{ field: 'user_comment_image', name: 'photo.jpg', type: 'image/jpeg', size: bytes.length, sha256: createHash('sha256').update(bytes).digest('hex') }]);
  const thread = (await api(ctx.backend, 'user_comments/more_list', { ...device, chapter_question_id: id })).json.users_comments;
  assert.equal(thread[0].image_url, response.image_url);

  const missing = await upload('user_comments/update_image', fields, []);
  assert.deepEqual([missing.error_code, missing.error_reason], [1, '请选择图片']);
  const guest = await upload('user_comments/update_image', { ...fields, sid: device.guestSid }, [['user_comment_image', bytes, 'photo.jpg']]);
  assert.equal(guest.error_code, -100);
});

test('a report is kept with its pictures, one upload each', async () => {
  const device = await signIn(ctx.backend);
  const data = 'users_comment_id:123';
  const refused = await api(ctx.backend, 'user_comments/report', { ...device, remark: '广告', type: '0', data: 'nothing' });
  assert.equal(refused.json.error_reason, '举报对象不存在');
  assert.equal((await api(ctx.backend, 'user_comments/report', { ...device, remark: '广告', type: '0', data })).json.error_code, 0);
  for (const n of [1, 2]) {
    const response = await upload('user_comments/update_report', { sid: device.sid, data }, [[`report_image${n}`, Buffer.from(`picture ${n}`), `${n}.jpg`]]);
    assert.ok(response.data.image_url.startsWith('data:image/jpeg;base64,'));
  }
  assert.deepEqual((await uploads('user_comments/update_report')).map((u) => [u.fields.data, u.files[0].field]), [[data, 'report_image1'], [data, 'report_image2']]);
  assert.deepEqual((await control(ctx.backend, 'comments/reports', { method: 'GET' })).json.reports.map((r) => [r.remark, r.type, r.data]), [['广告', '0', data]]);
});

test('record book: tabs for notes only, menus by kind and course, notes by page and keyword', async () => {
  const device = await signIn(ctx.backend);
  const call = async (path, fields) => (await api(ctx.backend, path, { ...device, ...fields })).json;
  assert.equal((await call('user_questions/tab_list_v2', { type: 2 })).tab_list.length, 0);
  assert.deepEqual((await call('user_questions/tab_list_v2', { type: 3 })).tab_list.map((t) => t.course_type), ['', '11', '12']);
  const wrong = await call('user_questions/menu_v3', { type: 2 });
  assert.deepEqual([wrong.today_list.do_num, wrong.today_list.total_num, wrong.course_list.length], [3, 20, 2]);
  assert.equal('today_list' in (await call('user_questions/menu_v3', { type: 1 })), false);
  assert.deepEqual((await call('user_questions/menu_v3', { type: 3, course_type: '12' })).course_list.map((c) => c.name), ['药学专业知识（二）']);
  const pages = [];
  for (const page of [1, 3]) pages.push(await call('user_notes/search_list', { page }));
  assert.deepEqual(pages.map((p) => [p.user_notes.length, p.current_page, p.total_page]), [[10, 1, 3], [5, 3, 3]]);
  const found = await call('user_notes/search_list', { note_content: '首过效应', page: 1 });
  assert.ok(found.user_notes.length > 0 && found.user_notes.every((n) => n.describe.includes('首过效应')));
  assert.deepEqual((await call('user_notes/search_list', { note_content: '没有这个词', page: 1 })).user_notes, []);
});
