// Question comment threads: pages of comments and replies, likes, writing, replying,
// deleting one's own and reporting. The threads are in ../data/comments.js.
import { ok, fail } from '../envelope.js';
import { COMMENT_PAGE_SIZE, REPLY_PAGE_SIZE } from '../data/comments.js';
import { locateQuestion } from '../data/practice-sets.js';

const MAX_TEXT = 500;

const pageOf = (payload) => Math.max(1, Math.floor(Number(payload.page)) || 1);
const textOf = (value) => String(value ?? '').trim();

function paged(items, page, size) {
  return {
    items: items.slice((page - 1) * size, page * size),
    total_page: Math.ceil(items.length / size),
    total_entries: items.length,
  };
}

// A passage arrives as a JSON object in a form field (or as plain text).
function passageOf(value) {
  if (value === undefined || value === null || value === '') return null;
  if (typeof value === 'object') return value;
  try {
    const parsed = JSON.parse(value);
    return parsed && typeof parsed === 'object' ? parsed : { content: String(value) };
  } catch {
    return { content: String(value) };
  }
}

function checkText(text, emptyReason) {
  if (!text) return fail(1, emptyReason);
  if ([...text].length > MAX_TEXT) return fail(1, `内容不能超过${MAX_TEXT}字`);
  return null;
}

export function author(store, session) {
  const profile = store.profile(session.uid);
  return {
    user_id: String(session.uid),
    user_nickname: profile?.nickname ?? '',
    user_avatar: profile?.avatar_small_url ?? '',
    is_vip: 0,
    city_name: '杭州',
    like_num: 0,
    is_zan: false,
    is_self: 1,
  };
}

export const routes = [
  {
    family: 'api', method: 'POST', path: 'user_comments/more_list', auth: 'device',
    handle({ payload, store }) {
      if (!locateQuestion(payload.chapter_question_id)) return fail(1, '试题不存在');
      const page = pageOf(payload);
      const { items, ...counts } = paged(store.board.thread(payload.chapter_question_id), page, COMMENT_PAGE_SIZE);
      return ok({ users_comments: items, current_page: page, ...counts });
    },
  },
  {
    family: 'api', method: 'POST', path: 'user_comment_replies/list', auth: 'device',
    handle({ payload, store }) {
      if (!store.board.findComment(payload.user_comment_id)) return fail(1, '评论不存在');
      const page = pageOf(payload);
      const { items, total_entries: total } = paged(store.board.allReplies(String(payload.user_comment_id)), page, REPLY_PAGE_SIZE);
      return ok({ list: items, current_page: page, total_entries: total });
    },
  },
  {
    family: 'api', method: 'POST', path: 'user_comments/like_comment', auth: 'user',
    handle({ payload, store }) {
      if (!store.board.findComment(payload.comment_id)) return fail(1, '评论不存在');
      store.board.liked.add(`c:${payload.comment_id}`);
      return ok();
    },
  },
  {
    family: 'api', method: 'POST', path: 'user_comment_replies/like_user_comment_reply', auth: 'user',
    handle({ payload, store }) {
      if (!store.board.findReply(payload.user_comment_reply_id)) return fail(1, '回复不存在');
      store.board.liked.add(`r:${payload.user_comment_reply_id}`);
      return ok();
    },
  },
  {
    family: 'api', method: 'POST', path: 'user_comments/create_comment', auth: 'user',
    handle({ payload, session, store }) {
      if (!locateQuestion(payload.chapter_question_id)) return fail(1, '试题不存在');
      const text = textOf(payload.describe);
      const refused = checkText(text, '请输入内容');
      if (refused) return refused;
      const comment = {
        comment_id: store.board.newId('9'),
        ...author(store, session),
        describe: text,
        refer_data: passageOf(payload.refer_data),
        image_url: '',
        reply_num: 0,
      };
      store.board.add(payload.chapter_question_id, comment);
      return ok({ users_comment: { ...comment, list: [] } });
    },
  },
  {
    family: 'api', method: 'POST', path: 'user_comment_replies/create', auth: 'user',
    handle({ payload, session, store }) {
      const commentId = String(payload.user_comment_id ?? '');
      if (!store.board.findComment(commentId)) return fail(1, '评论不存在');
      const text = textOf(payload.content);
      const refused = checkText(text, '请输入回复内容');
      if (refused) return refused;
      const target = payload.parent_user_comment_reply_id ? store.board.findReply(payload.parent_user_comment_reply_id)?.reply : null;
      const reply = {
        user_comment_reply_id: store.board.newId('8'),
        ...author(store, session),
        reply_user_nickname: target?.user_nickname ?? '',
        content: text,
        image_url: '',
      };
      store.board.addReply(commentId, reply);
      return ok({ user_comment_reply: reply });
    },
  },
  {
    family: 'api', method: 'POST', path: 'user_comments/delete_comment', auth: 'user',
    handle({ payload, store }) {
      const comment = store.board.findComment(payload.comment_id);
      if (!comment) return fail(1, '评论不存在');
      if (Number(comment.is_self) !== 1) return fail(1, '只能删除自己的评论');
      store.board.deleted.add(comment.comment_id);
      return ok({ error_reason: '删除成功' });
    },
  },
  {
    family: 'api', method: 'POST', path: 'user_comment_replies/delete', auth: 'user',
    handle({ payload, store }) {
      const found = store.board.findReply(payload.user_comment_reply_id);
      if (!found) return fail(1, '回复不存在');
      if (Number(found.reply.is_self) !== 1) return fail(1, '只能删除自己的回复');
      store.board.deleted.add(found.reply.user_comment_reply_id);
      return ok({ error_reason: '删除成功' });
    },
  },
  {
    family: 'api', method: 'POST', path: 'user_comments/report', auth: 'user',
    handle({ payload, session, store }) {
      const remark = textOf(payload.remark);
      const refused = checkText(remark, '请输入举报内容');
      if (refused) return refused;
      if (!/^users_comment(_reply)?_id:\S+$/.test(String(payload.data ?? ''))) return fail(1, '举报对象不存在');
      store.board.reports.push({ uid: session.uid, remark, type: String(payload.type ?? ''), data: payload.data });
      return ok();
    },
  },
];
