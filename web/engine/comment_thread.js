// The comment thread of the practice screens: pages of comments under the analysis, likes,
// more replies, the action sheet of a comment or reply with copy and delete, and the
// records' changes after a comment or reply was written. Records change only through the
// session's `patchQuestionById`.
import { isSuccess } from '@/core/envelope';
import { applyCommentPage, COMMENT_TEXT, hasMoreComments, mergeReplies, normalizeComment, normalizePassage, normalizeReply, plainText } from './comments';
import { commentsApi } from '@/api/comments';
import { contextIds } from '@/api/question_context';

const ACTIONS = Object.freeze({ reply: '回复', copy: '复制(仅文字)', remove: '删除', report: '举报' });
const LOCAL_AUTHOR = '我';

const lower = (value) => Math.max(0, (Number(value) || 0) - 1);
const present = (value) => value !== undefined && value !== null && value !== '' && String(value) !== '0';

// services: the request layer's postApiRequest, findQuestion(id), patchQuestionById(id, fields), toast(text),
// actionSheet(items) → tapped index or -1, confirm({ title, content, confirmText }) → boolean,
// copy(text) → true when copied, openReply(target), openReport(data), now() (optional).
export function createCommentThread(services) {
  const repliesLoading = new Set();
  const now = services.now || Date.now;
  const api = commentsApi(services);

  const patch = (id, fields) => services.patchQuestionById(id, fields);
  const comments = (record) => record?.users_comments || [];
  const findComment = (record, commentId) => comments(record).find((c) => c.comment_id === String(commentId));
  const patchComment = (record, commentId, change) => patch(record.id, {
    users_comments: comments(record).map((c) => (c.comment_id === String(commentId) ? { ...c, ...change(c) } : c)),
  });

  async function fetchPage(questionId, page, mode) {
    const record = services.findQuestion(questionId);
    if (!record || record._comments_fetching) return;
    patch(record.id, { _comments_fetching: true });
    const res = await api.page(record, page);
    const body = res?.data || {};
    const latest = services.findQuestion(questionId) || record;
    if (!isSuccess(body)) {
      patch(latest.id, { _comments_fetching: false, _comments_failed: true });
      services.toast(body.error_reason || COMMENT_TEXT.loadFailed);
      return;
    }
    const { fields, toast } = applyCommentPage(latest, body, page, mode);
    patch(latest.id, { ...fields, _comments_fetching: false, _comments_failed: false });
    if (toast) services.toast(toast);
  }

  // A question shown with its analysis fetches its first page unless it has comments or was fetched.
  function questionShown(record, analysisShowing) {
    if (!record || !analysisShowing || comments(record).length || record.comment_has_get) return;
    patch(record.id, { _comments_nomore: false, comment_current_page: 0 });
    return fetchPage(record.id, 1, 'replace');
  }

  function loadMore(questionId) {
    const record = services.findQuestion(questionId);
    if (!record || !hasMoreComments(record)) return undefined;
    return fetchPage(record.id, (Number(record.comment_current_page) || 0) + 1, 'append');
  }

  // Optimistic and for good: a liked item ignores further taps.
  function like(questionId, commentId, replyId = '') {
    const record = services.findQuestion(questionId);
    const comment = findComment(record, commentId);
    if (!comment) return;
    if (replyId) {
      const reply = comment.list.find((r) => r.user_comment_reply_id === String(replyId));
      if (!reply || reply.is_zan) return;
      patchComment(record, commentId, (c) => ({
        list: c.list.map((r) => (r === reply ? { ...r, is_zan: true, like_num: r.like_num + 1 } : r)),
      }));
      api.likeReply(reply.user_comment_reply_id);
      return;
    }
    if (comment.is_zan) return;
    patchComment(record, commentId, (c) => ({ is_zan: true, like_num: c.like_num + 1 }));
    api.like(comment.comment_id);
  }

  async function moreReplies(questionId, commentId) {
    const key = String(commentId);
    const comment = findComment(services.findQuestion(questionId), commentId);
    if (!comment || repliesLoading.has(key)) return;
    repliesLoading.add(key);
    const page = comment.user_comment_reply_current_page + 1;
    try {
      const res = await api.replies(comment.comment_id, page);
      const body = res?.data || {};
      if (!isSuccess(body)) {
        services.toast(body.error_reason || COMMENT_TEXT.repliesFailed);
        return;
      }
      const added = Array.isArray(body.list) ? body.list : [];
      if (!added.length) {
        services.toast(COMMENT_TEXT.noMoreReplies);
        return;
      }
      const record = services.findQuestion(questionId);
      patchComment(record, commentId, (c) => {
        const list = mergeReplies(c.list, added);
        const total = body.total_entries;
        const known = total !== undefined && total !== null && total !== '';
        return { list, user_comment_reply_current_page: Number(body.current_page) || page, reply_num: known ? Number(total) || 0 : c.reply_num || list.length };
      });
    } finally {
      repliesLoading.delete(key);
    }
  }

  // The reply drawer aimed at a comment, or at one of its replies.
  function replyTarget(record, comment, reply) {
    let replyUserId = reply ? reply.user_id : '';
    const parentId = reply ? reply.user_comment_reply_id : '';
    if (present(parentId) && !present(replyUserId)) {
      replyUserId = comment.list.find((r) => r.user_comment_reply_id === parentId)?.user_id || '';
    }
    return {
      questionId: record.id,
      commentId: comment.comment_id,
      parentReplyId: present(parentId) ? parentId : '',
      replyUserId: present(replyUserId) ? replyUserId : '',
      nickname: (reply || comment).user_nickname,
      content: reply ? reply.content : comment.describe,
      contextIds: contextIds(record),
    };
  }

  function openReply(questionId, commentId, replyId = '') {
    const record = services.findQuestion(questionId);
    const comment = findComment(record, commentId);
    if (!comment) return;
    const reply = replyId ? comment.list.find((r) => r.user_comment_reply_id === String(replyId)) : null;
    services.openReply(replyTarget(record, comment, reply));
  }

  async function remove(record, comment, reply) {
    const confirmed = await services.confirm({ title: COMMENT_TEXT.deleteTitle, content: COMMENT_TEXT.deleteMessage, confirmText: COMMENT_TEXT.deleteConfirm });
    if (!confirmed) return;
    const res = reply
      ? await api.removeReply(reply.user_comment_reply_id)
      : await api.remove(comment.comment_id);
    const body = res?.data || {};
    if (!isSuccess(body)) {
      services.toast(body.error_reason || COMMENT_TEXT.deleteFailed);
      return;
    }
    const latest = services.findQuestion(record.id) || record;
    if (reply) {
      patchComment(latest, comment.comment_id, (c) => ({
        list: c.list.filter((r) => r.user_comment_reply_id !== reply.user_comment_reply_id),
        reply_num: lower(c.reply_num),
      }));
    } else {
      patch(latest.id, {
        users_comments: comments(latest).filter((c) => c.comment_id !== comment.comment_id),
        comment_num: lower(latest.comment_num),
        comment_total_entries: lower(latest.comment_total_entries),
      });
    }
    services.toast(body.error_reason || COMMENT_TEXT.deleted);
  }

  // Tapping a comment's or a reply's text: reply, copy, and delete (own) or report (others').
  async function openActions(questionId, commentId, replyId = '') {
    const record = services.findQuestion(questionId);
    const comment = findComment(record, commentId);
    if (!comment) return;
    const reply = replyId ? comment.list.find((r) => r.user_comment_reply_id === String(replyId)) : null;
    if (replyId && !reply) return;
    const item = reply || comment;
    const own = Number(item.is_self) === 1;
    const choice = await services.actionSheet([ACTIONS.reply, ACTIONS.copy, own ? ACTIONS.remove : ACTIONS.report]);
    if (choice === 0) services.openReply(replyTarget(record, comment, reply));
    else if (choice === 1) {
      if (await services.copy(plainText(reply ? reply.content : comment.describe))) services.toast(COMMENT_TEXT.copied);
    } else if (choice === 2 && own) await remove(record, comment, reply);
    else if (choice === 2) services.openReport(reply ? `users_comment_reply_id:${reply.user_comment_reply_id}` : `users_comment_id:${comment.comment_id}`);
  }

  // After the create drawer succeeded: the comment on top, one more in the count.
  function commentAdded(questionId, created, fallback) {
    const record = services.findQuestion(questionId);
    if (!record) return;
    const comment = created
      ? normalizeComment({ ...created, refer_data: created.refer_data ?? fallback.passage ?? null })
      : normalizeComment({ comment_id: `tmp_${now()}`, user_nickname: LOCAL_AUTHOR, describe: fallback.describe, refer_data: normalizePassage(fallback.passage), is_self: 1 });
    patch(record.id, { users_comments: [comment, ...comments(record)], comment_num: (Number(record.comment_num) || 0) + 1 });
  }

  function replyAdded(questionId, commentId, created) {
    const record = services.findQuestion(questionId);
    if (!findComment(record, commentId) || !created) return;
    patchComment(record, commentId, (c) => ({ list: [...c.list, normalizeReply(created)], reply_num: c.reply_num + 1 }));
  }

  return { questionShown, loadMore, fetchPage, like, moreReplies, openReply, openActions, commentAdded, replyAdded };
}
