// The record book (wrong questions, favourites, notes by category) and the notes list with
// its keyword search.
import { ok } from '../envelope.js';
import { NOTE_TABS, SAMPLE_NOTES, recordMenu } from '../data/records.js';

export const NOTES_PAGE_SIZE = 10;

export const routes = [
  {
    family: 'api', method: 'POST', path: 'user_questions/tab_list_v2', auth: 'user',
    handle: ({ payload }) => ok({ tab_list: Number(payload.type) === 3 ? NOTE_TABS : [] }),
  },
  {
    family: 'api', method: 'POST', path: 'user_questions/menu_v3', auth: 'user',
    handle: ({ payload }) => ok(recordMenu(Number(payload.type) || 2, payload.course_type)),
  },
  {
    family: 'api', method: 'POST', path: 'user_notes/search_list', auth: 'user',
    handle({ payload }) {
      const keyword = String(payload.note_content ?? '').trim();
      const notes = keyword ? SAMPLE_NOTES.filter((note) => note.describe.includes(keyword)) : SAMPLE_NOTES;
      const page = Math.max(1, Math.floor(Number(payload.page)) || 1);
      return ok({
        user_notes: notes.slice((page - 1) * NOTES_PAGE_SIZE, page * NOTES_PAGE_SIZE),
        current_page: page,
        total_page: Math.ceil(notes.length / NOTES_PAGE_SIZE),
      });
    },
  },
];
