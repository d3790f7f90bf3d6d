// The comment block under the analysis: what it reads with no comment loaded, its retry, and
// the anchor the jump to the comments looks for.
import { mount } from '@vue/test-utils';
import { describe, expect, it, vi } from 'vitest';
import CommentThread from '@/screens/comments/comment-thread.vue';
import { commentAnchorId } from '@/engine/comments';

function mountThread(question, windowIndex = 0) {
  const actions = { loadMore: vi.fn(), openActions: vi.fn(), openReply: vi.fn(), like: vi.fn(), moreReplies: vi.fn(), preview: vi.fn() };
  const wrapper = mount(CommentThread, { props: { question: { users_comments: [], ...question }, windowIndex }, global: { provide: { commentActions: actions } } });
  return { wrapper, actions };
}

describe('comment block', () => {
  it.each([
    ['not fetched yet', { comment_num: 3 }, '加载评论中…'],
    ['fetched empty while the count says 3', { comment_num: 3, comment_has_get: true }, '暂无评论'],
    ['a failed page', { comment_num: 3, _comments_failed: true }, '加载评论失败，点击重试'],
  ])('%s reads %s', (_, fields, text) => {
    const { wrapper } = mountThread({ id: 7, ...fields });
    expect(wrapper.find('.comment-empty').text()).toBe(text);
  });

  it('after a failed page a tap asks for it again', async () => {
    const { wrapper, actions } = mountThread({ id: 7, _comments_failed: true });
    await wrapper.find('button.comment-retry').trigger('click');
    expect(actions.loadMore).toHaveBeenCalledWith(7);
  });

  it.each([
    [{ id: 42 }, 3, 'comment-anchor-42'],
    [{ id: '' }, 3, 'comment-anchor-3'],
    [{}, 5, 'comment-anchor-5'],
  ])('the anchor of %j at window index %i is the one the jump looks for', (question, index, anchor) => {
    const { wrapper } = mountThread(question, index);
    expect(wrapper.attributes('id')).toBe(anchor);
    expect(commentAnchorId(question.id, index)).toBe(anchor);
  });
});
