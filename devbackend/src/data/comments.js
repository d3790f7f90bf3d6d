// Sample comment threads and the board that keeps what users add, like and delete. Threads
// are made from the question id, so every question of every set has one: by the id's
// remainder of 4 a thread holds 35 comments (four pages), 3, none, or 12 (two pages).
// Comments are public: the board is shared by every session.
import { avatarImage, svgData } from './images.js';

export const COMMENT_PAGE_SIZE = 10;
export const REPLY_PAGE_SIZE = 10;
const THREAD_SIZES = [35, 3, 0, 12];

const AUTHORS = [
  { nickname: '李同学', city: '北京', color: '#6c8cf5' },
  { nickname: '药学小白', city: '上海', color: '#f5a06c' },
  { nickname: '', city: '广州', color: '#9ac26b' },
  { nickname: '复习中的阿杰', city: '', color: '#c26bb5' },
  { nickname: '刘老师', city: '成都', color: '#5fb8b0' },
];
const TEXTS = [
  '这题的关键在于看清题干里的“最”字。',
  '解析写得很清楚，\n第二遍做就对了。',
  '我选错了，原来是概念记混了，记一下。',
  '有没有同学知道这个考点在教材哪一章？',
  '考前刷到这题，稳了！',
];

const commentImage = (n) => svgData(`<svg xmlns="http://www.w3.org/2000/svg" width="320" height="200"><rect width="320" height="200" fill="#dfe9fb"/><text x="24" y="110" font-size="28" font-family="sans-serif" fill="#3d79f4">评论配图 ${n}</text></svg>`);

export const threadSize = (questionId) => THREAD_SIZES[Number(questionId) % THREAD_SIZES.length];

function person(n) {
  const author = AUTHORS[n % AUTHORS.length];
  return {
    user_id: String(20000 + (n % AUTHORS.length)),
    user_nickname: author.nickname,
    user_avatar: n % 5 === 3 ? '' : avatarImage(author.nickname.charAt(0) || '友', author.color),
    is_vip: n % 4 === 0 ? 1 : 0,
    city_name: author.city,
  };
}

function sampleReplies(commentId, count) {
  return Array.from({ length: count }, (_, i) => {
    const n = i + 1;
    const { user_id: userId, ...author } = person(n + 1);
    return {
      user_comment_reply_id: `${commentId}${String(n).padStart(2, '0')}`,
      // The backend sometimes sends "0" for an author it does not name.
      user_id: n % 5 === 4 ? '0' : userId,
      ...author,
      reply_user_nickname: n % 2 === 0 ? person(n).user_nickname || '考友' : '',
      content: `第${n}条回复：同意楼上的看法。`,
      image_url: n === 2 ? commentImage(`回复${n}`) : '',
      like_num: n % 3,
      is_zan: false,
      is_self: 0,
    };
  });
}

// Comment n of a thread counts from the newest (1).
function sampleComment(questionId, n) {
  const commentId = String(Number(questionId) * 1000 + n);
  return {
    comment_id: commentId,
    ...person(n),
    describe: `${TEXTS[n % TEXTS.length]}（第${n}条）`,
    refer_data: n % 5 === 2 ? { content: '引用的解析段落：本题考查药物的作用机制，需结合选项逐一排除。'.repeat(n % 2 ? 1 : 4), image_url: '' } : null,
    image_url: n % 3 === 1 ? commentImage(n) : '',
    like_num: (n * 7) % 11,
    is_zan: false,
    // Replies: a long list on every fourth comment, a few elsewhere.
    reply_num: n % 4 === 1 ? 13 : n % 3,
    is_self: n % 6 === 2 ? 1 : 0,
  };
}

// What users did to the threads since the last reset.
export class CommentBoard {
  constructor() {
    this.added = new Map(); // question id → comments written here, newest first
    this.replies = new Map(); // comment id → replies written here, oldest first
    this.deleted = new Set(); // comment and reply ids
    this.liked = new Set(); // "c:<id>" and "r:<id>"
    this.images = new Map(); // comment or reply id → uploaded image address
    this.reports = [];
    this.owners = new Map(); // id of a comment written here → its question id
    this.nextId = 1;
  }

  add(questionId, comment) {
    const key = String(questionId);
    this.owners.set(comment.comment_id, key);
    this.added.set(key, [comment, ...(this.added.get(key) ?? [])]);
  }

  addReply(commentId, reply) {
    this.replies.set(commentId, [...(this.replies.get(commentId) ?? []), reply]);
  }

  // Sample comment ids are question id × 1000 + n.
  questionOf(commentId) {
    if (this.owners.has(String(commentId))) return this.owners.get(String(commentId));
    const id = Number(commentId);
    return Number.isInteger(id) && id >= 1000 ? String(Math.floor(id / 1000)) : null;
  }

  findSample(commentId) {
    const id = Number(commentId);
    if (!Number.isInteger(id) || id < 1000 || this.owners.has(String(commentId))) return null;
    const n = id % 1000;
    const questionId = Math.floor(id / 1000);
    return n >= 1 && n <= threadSize(questionId) ? sampleComment(questionId, n) : null;
  }

  newId(prefix) {
    return `${prefix}${Date.now()}${this.nextId++}`;
  }

  decorate(item, kind, id) {
    const liked = this.liked.has(`${kind}:${id}`);
    return { ...item, image_url: this.images.get(id) ?? item.image_url, is_zan: liked, like_num: item.like_num + (liked ? 1 : 0) };
  }

  allReplies(commentId) {
    const base = this.findSample(commentId);
    const sample = base ? sampleReplies(commentId, base.reply_num) : [];
    return [...sample, ...(this.replies.get(commentId) ?? [])]
      .filter((reply) => !this.deleted.has(reply.user_comment_reply_id))
      .map((reply) => this.decorate(reply, 'r', reply.user_comment_reply_id));
  }

  thread(questionId) {
    const sample = Array.from({ length: threadSize(questionId) }, (_, i) => sampleComment(questionId, i + 1));
    return [...(this.added.get(String(questionId)) ?? []), ...sample]
      .filter((comment) => !this.deleted.has(comment.comment_id))
      .map((comment) => {
        const replies = this.allReplies(comment.comment_id);
        // Each comment arrives with its first two replies; the rest come page by page.
        return { ...this.decorate(comment, 'c', comment.comment_id), reply_num: replies.length, list: replies.slice(0, 2), user_comment_reply_current_page: 0 };
      });
  }

  findComment(commentId) {
    const questionId = this.questionOf(commentId);
    return questionId === null ? null : this.thread(questionId).find((c) => c.comment_id === String(commentId)) ?? null;
  }

  findReply(replyId) {
    for (const [commentId, replies] of this.replies) {
      const found = replies.find((r) => r.user_comment_reply_id === String(replyId));
      if (found) return { commentId, reply: found };
    }
    const commentId = String(replyId).slice(0, -2);
    const reply = this.allReplies(commentId).find((r) => r.user_comment_reply_id === String(replyId));
    return reply ? { commentId, reply } : null;
  }
}
