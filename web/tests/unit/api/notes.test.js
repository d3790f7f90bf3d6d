import { notesApi } from '../../../api/notes.js';
import { describeCalls } from './call_table.js';

const note = { chapter_question_id: 5, param_data: 'tok', describe: '记' };

describeCalls('notes', notesApi, [
  ['a page of a question\'s notes', (api) => api.list({ id: 5, examination_paper_id: 8, chapter_menu_id: -1 }, 2),
    'POST api', 'user_notes/list', { chapter_question_id: 5, page: 2, examination_paper_id: 8 }],
  ['a new note', (api) => api.create(note), 'POST api', 'user_notes/create_note_v2', note],
  ['an edit', (api) => api.update({ ...note, note_id: 3 }), 'POST api', 'user_notes/update_note', { ...note, note_id: 3 }],
  ['an edited note\'s picture', (api) => api.uploadImage({ noteId: 3 }, 'blob:a'),
    'upload', 'user_notes/update_image', { name: 'user_note_image', filePath: 'blob:a', formData: { user_note_id: 3 } }],
  ['the picture of a note published as a comment too', (api) => api.uploadImage({ noteId: 3, commentId: 12 }, 'blob:a'),
    'upload', 'user_notes/update_image', { name: 'user_note_image', filePath: 'blob:a', formData: { user_note_id: 3, user_comment_id: 12 } }],
  ['deleting', (api) => api.remove(3), 'POST api', 'user_notes/delete_note', { note_id: 3 }],
  ['the search', (api) => api.search({ keyword: '心', page: 1 }), 'POST api', 'user_notes/search_list', { keyword: '心', page: 1 }],
]);
