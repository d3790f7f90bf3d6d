// The user's notes on a question: its list, writing and editing with one picture, deleting,
// and the search over all notes.
import { requestLayer } from './request_layer';
import { contextIds } from './question_context';

export function notesApi(request = requestLayer) {
  const post = (path, params) => request.postApiRequest(path, params);
  return {
    // `question`: the record the notes belong to (its id and context ids).
    list: (question, page) => post('user_notes/list', { chapter_question_id: question.id, page, ...contextIds(question) }),
    // `params`: the note editor's (`noteCreateParams`, `noteUpdateParams`).
    create: (params) => post('user_notes/create_note_v2', params),
    update: (params) => post('user_notes/update_note', params),
    // A new note published as a comment too shares its picture with that comment.
    uploadImage: ({ noteId, commentId }, filePath) => request.uploadImage({
      path: 'user_notes/update_image', name: 'user_note_image', filePath,
      formData: { user_note_id: noteId, ...(commentId && { user_comment_id: commentId }) },
    }),
    remove: (noteId) => post('user_notes/delete_note', { note_id: noteId }),
    // `params`: the notes screen's (`notesRequest`).
    search: (params) => post('user_notes/search_list', params),
  };
}

export const notes = notesApi();
