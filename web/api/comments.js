// Comments under a question and the replies under a comment: pages, likes, writing with a
// picture, deleting, and reporting with pictures.
import { requestLayer } from './request_layer';
import { contextIds } from './question_context';

export function commentsApi(request = requestLayer) {
  const post = (path, params) => request.postApiRequest(path, params);
  return {
    page: (record, page) => post('user_comments/more_list', { chapter_question_id: record.id, page, ...contextIds(record) }),
    like: (commentId) => post('user_comments/like_comment', { comment_id: commentId }),
    remove: (commentId) => post('user_comments/delete_comment', { comment_id: commentId }),
    // `question`: the record the comment is written on (its id and context ids).
    create({ question, paramData, describe, passage }) {
      const params = { chapter_question_id: question.id, param_data: paramData, describe, ...contextIds(question) };
      if (passage) params.refer_data = passage;
      return post('user_comments/create_comment', params);
    },
    uploadImage: (commentId, filePath) => request.uploadImage({
      path: 'user_comments/update_image', name: 'user_comment_image', filePath, formData: { user_comment_id: commentId },
    }),
    replies: (commentId, page) => post('user_comment_replies/list', { user_comment_id: commentId, page }),
    likeReply: (replyId) => post('user_comment_replies/like_user_comment_reply', { user_comment_reply_id: replyId }),
    removeReply: (replyId) => post('user_comment_replies/delete', { user_comment_reply_id: replyId }),
    // `params`: the reply drawer's, which knows which of its ids are set.
    reply: (params) => post('user_comment_replies/create', params),
    uploadReplyImage: (replyId, filePath) => request.uploadImage({
      path: 'user_comment_replies/update_image', name: 'user_comment_reply_image', filePath, formData: { user_comment_reply_id: replyId },
    }),
    // `data`: what is reported, e.g. "users_comment_id:12".
    report: ({ data, type, remark }) => post('user_comments/report', { remark, type, data }),
    // The `index`th picture (from 0) of the report on `data`.
    uploadReportImage: (data, filePath, index) => request.uploadImage({
      path: 'user_comments/update_report', name: `report_image${index + 1}`, filePath, formData: { data },
    }),
  };
}

export const comments = commentsApi();
