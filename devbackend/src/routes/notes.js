// Notes on one question: the list by pages, creating (optionally published as a comment at
// the same time), editing, deleting, and the note's picture.
import { ok, fail } from '../envelope.js';
import { NOTE_PAGE_SIZE } from '../data/notes.js';
import { locateQuestion } from '../data/practice-sets.js';
import { quotedPassage } from '../data/study.js';
import { storeUpload } from './uploads.js';
import { author } from './comments.js';

const MAX_TEXT = 500;
const textOf = (value) => String(value ?? '').trim();

function checkText(text) {
  if (!text) return fail(1, '请输入笔记内容');
  if ([...text].length > MAX_TEXT) return fail(1, `笔记不能超过${MAX_TEXT}字`);
  return null;
}

export const routes = [
  {
    family: 'api', method: 'POST', path: 'user_notes/list', auth: 'user',
    handle({ payload, session, store }) {
      if (!locateQuestion(payload.chapter_question_id)) return fail(1, '试题不存在');
      const page = Math.max(1, Math.floor(Number(payload.page)) || 1);
      const notes = store.notes.list(session.uid, String(payload.chapter_question_id));
      return ok({
        user_notes: notes.slice((page - 1) * NOTE_PAGE_SIZE, page * NOTE_PAGE_SIZE),
        current_page: page,
        total_page: Math.ceil(notes.length / NOTE_PAGE_SIZE),
      });
    },
  },
  {
    family: 'api', method: 'POST', path: 'user_notes/create_note_v2', auth: 'user',
    handle({ payload, session, store }) {
      const questionId = String(payload.chapter_question_id ?? '');
      if (!locateQuestion(questionId)) return fail(1, '试题不存在');
      const text = textOf(payload.describe);
      const refused = checkText(text);
      if (refused) return refused;
      const refer = quotedPassage(questionId, payload.refer_type);
      const note = store.notes.add(session.uid, questionId, { describe: text, refer_data: refer });
      if (String(payload.synchronous_comment) !== '1') return ok({ user_note: note });
      const comment = {
        comment_id: store.board.newId('9'),
        ...author(store, session),
        describe: text,
        refer_data: refer,
        image_url: '',
        reply_num: 0,
      };
      store.board.add(questionId, comment);
      store.notes.edit(note.note_id, { user_comment_id: comment.comment_id });
      return ok({ user_note: note, user_comment: { ...comment, list: [] } });
    },
  },
  {
    family: 'api', method: 'POST', path: 'user_notes/update_note', auth: 'user',
    handle({ payload, session, store }) {
      if (!store.notes.find(session.uid, payload.note_id)) return fail(1, '笔记不存在');
      const text = textOf(payload.describe);
      const refused = checkText(text);
      if (refused) return refused;
      store.notes.edit(payload.note_id, { describe: text, ...(String(payload.del_image) === '1' && { image_url: '' }) });
      return ok();
    },
  },
  {
    family: 'api', method: 'POST', path: 'user_notes/delete_note', auth: 'user',
    handle({ payload, session, store }) {
      if (!store.notes.find(session.uid, payload.note_id)) return fail(1, '笔记不存在');
      store.notes.deleted.add(String(payload.note_id));
      return ok();
    },
  },
  {
    family: 'api', method: 'POST', path: 'user_notes/update_image', auth: 'user',
    handle({ payload, files, session, store }) {
      const note = store.notes.find(session.uid, payload.user_note_id);
      if (!note) return fail(1, '笔记不存在');
      const imageUrl = storeUpload(store, { path: 'user_notes/update_image', payload, files, field: 'user_note_image' });
      if (!imageUrl) return fail(1, '请选择图片');
      store.notes.edit(note.note_id, { image_url: imageUrl });
      const commentId = String(payload.user_comment_id ?? '');
      if (commentId && store.board.findComment(commentId)) store.board.images.set(commentId, imageUrl);
      return ok({ image_url: imageUrl });
    },
  },
];
