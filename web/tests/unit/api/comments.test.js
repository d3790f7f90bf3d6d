import { commentsApi } from '../../../api/comments.js';
import { describeCalls } from './call_table.js';

const record = { id: 5, chapter_menu_id: 9, examination_paper_id: '' };

describeCalls('comments', commentsApi, [
  ['a page under a question', (api) => api.page(record, 2),
    'POST api', 'user_comments/more_list', { chapter_question_id: 5, page: 2, chapter_menu_id: 9 }],
  ['a like', (api) => api.like('12'), 'POST api', 'user_comments/like_comment', { comment_id: '12' }],
  ['deleting a comment', (api) => api.remove('12'), 'POST api', 'user_comments/delete_comment', { comment_id: '12' }],
  ['a comment quoting a passage', (api) => api.create({ question: record, paramData: 'tok', describe: '好题', passage: '{"content":"x"}' }),
    'POST api', 'user_comments/create_comment', { chapter_question_id: 5, param_data: 'tok', describe: '好题', chapter_menu_id: 9, refer_data: '{"content":"x"}' }],
  ['a comment without a passage', (api) => api.create({ question: { id: 5 }, paramData: '', describe: '好题', passage: null }),
    'POST api', 'user_comments/create_comment', { chapter_question_id: 5, param_data: '', describe: '好题' }],
  ['a comment\'s picture', (api) => api.uploadImage('12', 'blob:a'),
    'upload', 'user_comments/update_image', { name: 'user_comment_image', filePath: 'blob:a', formData: { user_comment_id: '12' } }],
  ['more replies', (api) => api.replies('12', 3), 'POST api', 'user_comment_replies/list', { user_comment_id: '12', page: 3 }],
  ['liking a reply', (api) => api.likeReply('40'), 'POST api', 'user_comment_replies/like_user_comment_reply', { user_comment_reply_id: '40' }],
  ['deleting a reply', (api) => api.removeReply('40'), 'POST api', 'user_comment_replies/delete', { user_comment_reply_id: '40' }],
  ['a reply', (api) => api.reply({ chapter_question_id: 5, user_comment_id: '12', content: '同意' }),
    'POST api', 'user_comment_replies/create', { chapter_question_id: 5, user_comment_id: '12', content: '同意' }],
  ['a reply\'s picture', (api) => api.uploadReplyImage('40', 'blob:b'),
    'upload', 'user_comment_replies/update_image', { name: 'user_comment_reply_image', filePath: 'blob:b', formData: { user_comment_reply_id: '40' } }],
  ['a report', (api) => api.report({ data: 'users_comment_id:12', type: '2', remark: '广告' }),
    'POST api', 'user_comments/report', { remark: '广告', type: '2', data: 'users_comment_id:12' }],
  ['a report\'s third picture', (api) => api.uploadReportImage('users_comment_id:12', 'blob:c', 2),
    'upload', 'user_comments/update_report', { name: 'report_image3', filePath: 'blob:c', formData: { data: 'users_comment_id:12' } }],
]);
