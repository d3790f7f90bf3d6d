// Notes on single questions, per user: samples on the first question of every set (enough
// for several pages), and the notes written here, newest first.
import { locateQuestion } from './practice-sets.js';

export const NOTE_PAGE_SIZE = 10;
const SAMPLE_NOTES_ON_FIRST_QUESTION = 23;

function sampleNote(questionId, n) {
  return {
    note_id: `${questionId}${String(n).padStart(3, '0')}`,
    describe: n % 5 === 1 ? `第${n}条笔记：\n先排除明显错误的选项，\n再比较剩下的两项。` : `第${n}条笔记：记住关键词。`,
    image_url: '',
    created_at_text: `2026-11-${String(28 - Math.min(n, 27)).padStart(2, '0')} 09:30`,
    refer_data: n % 4 === 2 ? { content: '<p>依那普利在体内水解为<b>依那普利拉</b>后才起效。</p>', image_url: '' } : null,
  };
}

export class NoteBook {
  constructor() {
    this.written = new Map(); // "uid:questionId" → notes written here, newest first
    this.deleted = new Set(); // note ids
    this.edits = new Map(); // note id → fields changed
    this.nextId = 1;
  }

  samples(questionId) {
    const found = locateQuestion(questionId);
    if (!found || found.position !== 1) return [];
    return Array.from({ length: SAMPLE_NOTES_ON_FIRST_QUESTION }, (_, i) => sampleNote(questionId, i + 1));
  }

  list(uid, questionId) {
    return [...(this.written.get(`${uid}:${questionId}`) ?? []), ...this.samples(questionId)]
      .filter((note) => !this.deleted.has(note.note_id))
      .map((note) => ({ ...note, ...this.edits.get(note.note_id) }));
  }

  add(uid, questionId, note) {
    const key = `${uid}:${questionId}`;
    const made = { note_id: `7${Date.now()}${this.nextId++}`, created_at_text: '刚刚', image_url: '', ...note };
    this.written.set(key, [made, ...(this.written.get(key) ?? [])]);
    return made;
  }

  // The note of this user with that id, or null.
  find(uid, noteId) {
    for (const [key, notes] of this.written) {
      const found = key.startsWith(`${uid}:`) && notes.find((note) => note.note_id === String(noteId));
      if (found && !this.deleted.has(found.note_id)) return { ...found, ...this.edits.get(found.note_id) };
    }
    const questionId = String(noteId).slice(0, -3);
    return this.samples(questionId).find((note) => note.note_id === String(noteId) && !this.deleted.has(note.note_id)) ?? null;
  }

  edit(noteId, fields) {
    this.edits.set(String(noteId), { ...this.edits.get(String(noteId)), ...fields });
  }
}
