// Pure rules of a question's comment thread: comment and reply records made uniform, the
// thread fields of a question record, paging decisions, copying as plain text, and the
// picture addresses a tap opens in the preview.
import config from '@/core/config';
import { pick } from '@/core/pick';
import { setImageUrl } from '@/core/url';

export const COMMENT_TEXT = Object.freeze({
  loadFailed: '加载评论失败',
  retry: '加载评论失败，点击重试',
  noMore: '没有更多评论了',
  repliesFailed: '加载回复失败',
  noMoreReplies: '没有更多回复了',
  answerFirst: '请先作答后查看评论',
  copied: '复制成功',
  deleteTitle: '提示',
  deleteMessage: '你确定要删除此评论吗？',
  deleteConfirm: '确定删除',
  deleted: '删除成功',
  deleteFailed: '删除失败',
});

const isAbsent = (value) => value === undefined || value === null;

const text = (value) => (isAbsent(value) ? '' : String(value));
const int = (value) => Math.trunc(Number(value)) || 0;
const truthy = (value) => value === true || value === 'true' || Number(value) === 1;

// A quoted passage: an object with content (from content, describe or text), or a plain
// string; an empty passage is null.
export function normalizePassage(value) {
  if (isAbsent(value) || value === '') return null;
  if (typeof value === 'string') return value.trim() ? { content: value.trim(), image_url: '', _is_expand: false } : null;
  if (typeof value !== 'object') return null;
  const content = text(pick(value, ['content', 'describe', 'text'], '')).trim();
  if (!content) return null;
  return { content, image_url: text(value.image_url), _is_expand: Boolean(value._is_expand) };
}

// Author fields shared by comments and replies.
function authorFields(raw) {
  const avatar = [raw?.user_avatar_60x60_not_webp_url, raw?.user_avatar].find((v) => typeof v === 'string' && v.trim());
  return {
    user_nickname: text(pick(raw, ['user_nickname', 'userNickname'], '')),
    avatar: avatar ? setImageUrl(avatar) : '',
    is_vip: truthy(pick(raw, ['is_vip', 'isVip'], 0)) ? 1 : 0,
    image_url: text(pick(raw, ['image_url', 'imageUrl'], '')),
    city_name: text(pick(raw, ['city_name', 'cityName'], '')),
    like_num: int(pick(raw, ['like_num', 'likeNum'], 0)),
    is_zan: truthy(pick(raw, ['is_zan', 'isZan'], false)),
    is_self: truthy(pick(raw, ['is_self', 'isSelf'], 0)) ? 1 : 0,
  };
}

export function normalizeReply(raw) {
  return {
    user_comment_reply_id: text(pick(raw, ['user_comment_reply_id', 'userCommentReplyId', 'reply_id'], '')),
    user_id: text(pick(raw, ['user_id', 'userId'], '')),
    reply_user_nickname: text(pick(raw, ['reply_user_nickname', 'replyUserNickname'], '')),
    content: text(raw?.content),
    ...authorFields(raw),
  };
}

export function normalizeComment(raw) {
  const replies = pick(raw, ['list', 'reply_list'], []);
  const list = Array.isArray(replies) ? replies.map(normalizeReply) : [];
  return {
    comment_id: text(pick(raw, ['comment_id', 'commentId'], '')),
    describe: text(pick(raw, ['describe', 'content'], '')),
    refer_data: normalizePassage(pick(raw, ['refer_data', 'referData'], null)),
    reply_num: int(pick(raw, ['reply_num', 'replyNum'], list.length)),
    list,
    user_comment_reply_current_page: int(raw?.user_comment_reply_current_page),
    ...authorFields(raw),
  };
}

const normalizeList = (value) => (Array.isArray(value) ? value.map(normalizeComment) : []);

// The thread fields of a question record as it is loaded.
export function commentFieldsAtLoad(raw) {
  const comments = normalizeList(pick(raw, ['users_comments', 'user_comments', 'usersComments'], []));
  const count = int(pick(raw, ['comment_num', 'commentNum'], comments.length));
  return {
    users_comments: comments,
    comment_num: count,
    comment_current_page: int(pick(raw, ['comment_current_page', 'commentCurrentPage', 'current_page'], 0)),
    comment_total_page: int(pick(raw, ['comment_total_page', 'commentTotalPage', 'total_page'], 0)),
    comment_total_entries: int(pick(raw, ['comment_total_entries', 'commentTotalEntries', 'total_entries'], count)),
    comment_has_get: Boolean(raw?.comment_has_get || raw?.commentHasGet),
  };
}

// More pages may exist unless an append came back empty or the last known page is loaded.
export function hasMoreComments(record) {
  if (record?._comments_nomore) return false;
  const total = int(record?.comment_total_page);
  return !(total > 0 && int(record?.comment_current_page) >= total);
}

// What the block shows while no comment is loaded: "加载评论中…" while a page is on its way or
// none was fetched yet, the failure with a retry after a failed page, and once fetched an empty
// thread as empty, whatever count the question still carries.
export function commentBlockState(record) {
  const loaded = (record?.users_comments || []).length;
  if (loaded > 0) return 'list';
  if (record?._comments_fetching) return 'loading';
  if (record?._comments_failed) return 'failed';
  return record?.comment_has_get ? 'empty' : 'loading';
}

// The anchor the jump to the comments scrolls to: the question's id, else its window index.
export function commentAnchorId(questionId, windowIndex) {
  return `comment-anchor-${questionId === '' || questionId === null || questionId === undefined ? windowIndex : questionId}`;
}

// The record fields after a page reply. `mode` is 'replace' or 'append'. Returns
// { fields, toast } (toast '' when none).
export function applyCommentPage(record, body, page, mode) {
  const comments = normalizeList(body?.users_comments ?? body?.user_comments);
  const fields = {};
  let toast = '';
  const old = record.users_comments || [];
  if (mode === 'replace') {
    fields.users_comments = comments;
  } else if (comments.length) {
    const known = new Set(old.map((c) => c.comment_id).filter(Boolean));
    fields.users_comments = [...old, ...comments.filter((c) => !c.comment_id || !known.has(c.comment_id))];
  } else {
    fields._comments_nomore = true;
    toast = COMMENT_TEXT.noMore;
  }
  const list = fields.users_comments ?? old;
  fields.comment_current_page = int(body?.current_page) || page;
  fields.comment_total_page = isAbsent(body?.total_page) ? int(record.comment_total_page) : int(body.total_page);
  fields.comment_total_entries = isAbsent(body?.total_entries) ? int(record.comment_total_entries) : int(body.total_entries);
  fields.comment_num = int(record.comment_num) || fields.comment_total_entries || list.length;
  fields.comment_has_get = true;
  return { fields, toast };
}

// Visible height of a slide: its client height, else its offset height, else the window
// height less 220 (at least 200; 420 when nothing is known).
export function visibleHeight({ clientHeight, offsetHeight, windowHeight } = {}) {
  if (clientHeight > 0) return clientHeight;
  if (offsetHeight > 0) return offsetHeight;
  const height = Number(windowHeight) || 667;
  const rest = height - 220;
  return Number.isFinite(rest) ? Math.max(200, rest) : 420;
}

// A scroll event asks for more only on a slide clearly taller than its box, near its end.
export function scrollAsksMore({ scrollTop, scrollHeight, ...box }) {
  const visible = visibleHeight(box);
  return scrollHeight > visible + 200 && scrollTop + visible + 120 >= scrollHeight;
}

// The replies after a page: new ids only, repeats and id-less entries dropped.
export function mergeReplies(list, page) {
  const known = new Set(list.map((r) => r.user_comment_reply_id));
  const added = [];
  for (const reply of page.map(normalizeReply)) {
    if (!reply.user_comment_reply_id || known.has(reply.user_comment_reply_id)) continue;
    known.add(reply.user_comment_reply_id);
    added.push(reply);
  }
  return [...list, ...added];
}

export { plainText } from './plain_text.js';

const LOCAL_IMAGE = /^(data:image\/|blob:|wxfile:|file:)/i;
const IMAGE_EXTENSION = /\.(png|jpe?g|gif|webp|bmp|svg|heic|heif)$/i;

export function looksLikeImage(url) {
  const value = text(url).trim();
  if (!value) return false;
  if (LOCAL_IMAGE.test(value)) return true;
  return IMAGE_EXTENSION.test(value.split(/[?#]/)[0]);
}

// "//" becomes https, an absolute address stays, a path from "/" gets the configured domain.
export function completeImageUrl(url, domain = config.root.domain) {
  const value = text(url).trim();
  if (value.startsWith('//')) return `https:${value}`;
  if (value.startsWith('/')) return `${text(domain).replace(/\/+$/, '')}${value}`;
  return value;
}

function nodeImageUrl(node) {
  const isImage = node.tagName === 'IMG';
  for (const name of ['data-preview-url', 'src', 'data-src']) {
    const value = node.getAttribute?.(name);
    if (value && (isImage || looksLikeImage(value))) return value;
  }
  const href = node.getAttribute?.('href');
  return href && looksLikeImage(href) ? href : '';
}

function firstChildImage(node) {
  for (const child of node.children || []) {
    const found = nodeImageUrl(child) || firstChildImage(child);
    if (found) return found;
  }
  return '';
}

// The picture a tap inside rich text opens: the tapped node's own, else its first child
// picture (depth first), else what the event carries; completed, '' when none.
export function previewUrlFromTap(node, event = {}) {
  let url = node ? nodeImageUrl(node) || firstChildImage(node) : '';
  if (!url) url = [event.src, event.href, event['data-preview-url']].find((v) => v && looksLikeImage(v)) || '';
  return url ? completeImageUrl(url) : '';
}
