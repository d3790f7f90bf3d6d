// The comment thread against a fake backend and record store: one page request at a time,
// failures that allow a retry, likes without unlike, delete and the records after writing.
import { describe, it, expect, vi } from 'vitest';
import { createCommentThread } from '../../../engine/comment_thread.js';
import { commentBlockState } from '../../../engine/comments.js';
import { normalizeQuestionRecord } from '../../../engine/question_records.js';

function setup({ replies = {}, sheet = 0, confirm = true, record = {} } = {}) {
  const records = new Map([['5', normalizeQuestionRecord({ id: 5, chapter_menu_id: 9, ...record })]]);
  const toasts = [];
  const sent = [];
  const opened = [];
  const pending = [];
  const services = {
    postApiRequest: vi.fn((path, params) => {
      sent.push([path, params]);
      const reply = replies[path];
      const data = typeof reply === 'function' ? reply(params) : reply ?? { error_code: 0 };
      if (data === 'hold') return new Promise((resolve) => pending.push(resolve));
      return Promise.resolve({ data });
    }),
    findQuestion: (id) => records.get(String(id)),
    patchQuestionById: (id, fields) => records.set(String(id), { ...records.get(String(id)), ...fields }),
    toast: (text) => toasts.push(text),
    actionSheet: vi.fn(async () => sheet),
    confirm: vi.fn(async () => confirm),
    copy: vi.fn(async () => true),
    openReply: (target) => opened.push(['reply', target]),
    openReport: (data) => opened.push(['report', data]),
    now: () => 1234,
  };
  return { thread: createCommentThread(services), record: () => records.get('5'), toasts, sent, opened, pending, services };
}

const page = (ids, extra = {}) => ({ error_code: 0, users_comments: ids.map((id) => ({ comment_id: id, describe: `c${id}`, list: [] })), ...extra });

describe('pages', () => {
  it('a shown answered question loads page 1 once, with its context ids; scrolling appends page 2', async () => {
    const { thread, record, sent } = setup({ replies: { 'user_comments/more_list': ({ page: n }) => page([n * 10 + 1], { current_page: n, total_page: 3, total_entries: 25 }) } });
    await thread.questionShown(record(), false);
    expect(sent).toHaveLength(0);
    await thread.questionShown(record(), true);
    await thread.questionShown(record(), true);
    expect(sent).toEqual([['user_comments/more_list', { chapter_question_id: 5, page: 1, chapter_menu_id: 9 }]]);
    await thread.loadMore(5);
    expect(record().users_comments.map((c) => c.comment_id)).toEqual(['11', '21']);
    expect([record().comment_current_page, record().comment_num]).toEqual([2, 25]);
  });

  it('a page in flight blocks a second; a failure is shown, clears the mark and lets a later scroll retry', async () => {
    const { thread, record, sent, toasts, pending } = setup({ replies: { 'user_comments/more_list': () => 'hold' } });
    const first = thread.loadMore(5);
    thread.loadMore(5);
    expect(sent).toHaveLength(1);
    pending.shift()({ data: { error_code: 1, error_reason: '' } });
    await first;
    expect(toasts).toEqual(['加载评论失败']);
    expect(commentBlockState(record())).toBe('failed');
    const retry = thread.loadMore(5);
    expect(commentBlockState(record())).toBe('loading');
    pending.shift()({ data: page(['1'], { current_page: 1 }) });
    await retry;
    expect(record().users_comments).toHaveLength(1);
    expect(record()._comments_failed).toBe(false);
  });

  it('a stale count with an empty first page reads as an empty thread, not as loading', async () => {
    const { thread, record } = setup({ record: { comment_num: 4 }, replies: { 'user_comments/more_list': page([], { current_page: 1, total_page: 1 }) } });
    await thread.questionShown(record(), true);
    expect(record().comment_num).toBe(4);
    expect(commentBlockState(record())).toBe('empty');
  });

  it('with no page count pages are asked for until one comes back empty, then never again', async () => {
    const { thread, sent, toasts } = setup({ replies: { 'user_comments/more_list': ({ page: n }) => (n < 3 ? page([n]) : page([])) } });
    for (let i = 0; i < 5; i += 1) await thread.loadMore(5);
    expect(sent.map(([, p]) => p.page)).toEqual([1, 2, 3]);
    expect(toasts).toEqual(['没有更多评论了']);
  });
});

describe('actions', () => {
  const loaded = {
    users_comments: [
      { comment_id: '1', describe: '<b>他人</b>&amp;评论', like_num: 2, is_self: 0, reply_num: 4, list: [{ user_comment_reply_id: '10', user_id: '0', user_nickname: '乙', content: '回复一', is_self: 1 }] },
      { comment_id: '2', describe: '我的', is_self: 1, list: [] },
    ],
    comment_num: 2,
    comment_total_entries: 2,
    comment_has_get: true,
  };

  it('liking twice sends one request and counts once; a reply likes on its own', () => {
    const { thread, record, sent } = setup({ record: loaded });
    thread.like(5, '1');
    thread.like(5, '1');
    thread.like(5, '1', '10');
    expect(sent.map(([path]) => path)).toEqual(['user_comments/like_comment', 'user_comment_replies/like_user_comment_reply']);
    expect([record().users_comments[0].like_num, record().users_comments[0].is_zan, record().users_comments[0].list[0].like_num]).toEqual([3, true, 1]);
  });

  it('more replies: repeats dropped, page and total taken from the reply; an empty page says so', async () => {
    const { thread, record, toasts } = setup({
      record: loaded,
      replies: { 'user_comment_replies/list': ({ page: n }) => (n === 1 ? { error_code: 0, list: [{ user_comment_reply_id: 10 }, { user_comment_reply_id: 11 }], current_page: 1, total_entries: 6 } : { error_code: 0, list: [] }) },
    });
    await thread.moreReplies(5, '1');
    expect(record().users_comments[0]).toMatchObject({ reply_num: 6, user_comment_reply_current_page: 1 });
    expect(record().users_comments[0].list.map((r) => r.user_comment_reply_id)).toEqual(['10', '11']);
    await thread.moreReplies(5, '1');
    expect(toasts).toEqual(['没有更多回复了']);
  });

  it.each([
    ['others’ comment: report', '1', '', 2, ['report', 'users_comment_id:1']],
    ['own reply: reply to it, without the author id "0"', '1', '10', 0, ['reply', { questionId: 5, commentId: '1', parentReplyId: '10', replyUserId: '', nickname: '乙', content: '回复一', contextIds: { chapter_menu_id: 9 } }]],
  ])('%s', async (_, commentId, replyId, choice, expected) => {
    const { thread, opened, services } = setup({ record: loaded, sheet: choice });
    await thread.openActions(5, commentId, replyId);
    expect(services.actionSheet.mock.calls[0][0][2]).toBe(replyId ? '删除' : '举报');
    expect(opened).toEqual([expected]);
  });

  it('copy puts the comment as plain text on the clipboard', async () => {
    const { thread, services, toasts } = setup({ record: loaded, sheet: 1 });
    await thread.openActions(5, '1');
    expect(services.copy).toHaveBeenCalledWith('他人 &评论');
    expect(toasts).toEqual(['复制成功']);
  });

  it('deleting one’s own comment lowers the counts (not below 0); a refused delete keeps it', async () => {
    const ok = setup({ record: { ...loaded, comment_total_entries: 0 }, sheet: 2, replies: { 'user_comments/delete_comment': { error_code: 0, error_reason: '' } } });
    await ok.thread.openActions(5, '2');
    expect(ok.services.confirm).toHaveBeenCalledWith({ title: '提示', content: '你确定要删除此评论吗？', confirmText: '确定删除' });
    expect([ok.record().users_comments.length, ok.record().comment_num, ok.record().comment_total_entries]).toEqual([1, 1, 0]);
    expect(ok.toasts).toEqual(['删除成功']);
    const refused = setup({ record: loaded, sheet: 2, replies: { 'user_comments/delete_comment': { error_code: 1, error_reason: '' } } });
    await refused.thread.openActions(5, '2');
    expect([refused.record().users_comments.length, refused.toasts]).toEqual([2, ['删除失败']]);
  });

  it('a written comment goes on top; without a record from the backend a local one by "我"', () => {
    const { thread, record } = setup({ record: loaded });
    thread.commentAdded(5, { comment_id: 77, describe: '新' }, { describe: '新', passage: { content: '引文' } });
    thread.commentAdded(5, null, { describe: '本地', passage: '引文' });
    const [local, created] = record().users_comments;
    expect(created).toMatchObject({ comment_id: '77', refer_data: { content: '引文' } });
    expect(local).toMatchObject({ comment_id: 'tmp_1234', user_nickname: '我', describe: '本地', refer_data: { content: '引文' }, image_url: '', like_num: 0, list: [] });
    expect(record().comment_num).toBe(4);
  });
});
