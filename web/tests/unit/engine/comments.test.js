// Comment thread rules: records made uniform, page merging and paging decisions, plain text
// for the clipboard, and the picture addresses a tap previews.
import { describe, it, expect } from 'vitest';
import {
  applyCommentPage, commentBlockState, commentFieldsAtLoad, completeImageUrl, hasMoreComments, looksLikeImage,
  mergeReplies, normalizeComment, normalizePassage, plainText, previewUrlFromTap, scrollAsksMore, visibleHeight,
} from '../../../engine/comments.js';
import config from '../../../core/config.js';
import { pick } from '../../../core/pick.js';

describe('reading aliases: the first candidate present and non-empty wins', () => {
  it.each([
    [{ a: 'x', b: 'y' }, 'x'],
    [{ a: '', b: 'y' }, 'y'],
    [{ a: null, b: 'y' }, 'y'],
    [{ a: [], b: [1] }, [1]],
    [{ a: 0, b: 5 }, 0],
    [{ a: false, b: true }, false],
    [{ a: '' }, 'fallback'],
    [undefined, 'fallback'],
  ])('pick(%j)', (source, expected) => expect(pick(source, ['a', 'b'], 'fallback')).toEqual(expected));

  it('an empty snake_case field does not hide the camelCase one', () => {
    const comment = normalizeComment({ comment_id: '', commentId: 9, user_nickname: '', userNickname: '甲', list: [], reply_list: [{ reply_id: 5 }] });
    expect(comment).toMatchObject({ comment_id: '9', user_nickname: '甲' });
    expect(comment.list.map((r) => r.user_comment_reply_id)).toEqual(['5']);
  });
});

describe('normalising', () => {
  it('snake_case wins over camelCase; counters, flags and the avatar are made uniform', () => {
    const comment = normalizeComment({
      commentId: 7, comment_id: 8, likeNum: '3', isZan: 1, userNickname: '甲', replyNum: '4', isSelf: '1', isVip: 1,
      user_avatar: '//img.test/a.png', content: '正文', reply_list: [{ reply_id: 5, likeNum: 2 }],
    });
    expect(comment).toMatchObject({
      comment_id: '8', like_num: 3, is_zan: true, user_nickname: '甲', reply_num: 4, is_self: 1, is_vip: 1,
      avatar: 'https://img.test/a.png', describe: '正文', refer_data: null,
    });
    expect(comment.list).toEqual([expect.objectContaining({ user_comment_reply_id: '5', like_num: 2 })]);
    expect(normalizeComment({ user_avatar_60x60_not_webp_url: ' ', user_avatar: 'https://a.test/b.png' }).avatar).toBe('https://a.test/b.png');
  });

  it.each([
    [null, null],
    ['', null],
    ['   ', null],
    [' 引用 ', { content: '引用', image_url: '', _is_expand: false }],
    [{ describe: ' 段落 ' }, { content: '段落', image_url: '', _is_expand: false }],
    [{ text: 'x', image_url: 'p.png' }, { content: 'x', image_url: 'p.png', _is_expand: false }],
    [{ content: '' }, null],
  ])('passage %j → %j', (raw, expected) => {
    expect(normalizePassage(raw)).toEqual(expected);
  });

  it.each([
    [{ users_comments: [{ comment_id: 1 }], comment_num: 0 }, { comment_num: 0, comment_total_entries: 0, comment_has_get: false }],
    [{ usersComments: [{}, {}], commentHasGet: 1 }, { comment_num: 2, comment_total_entries: 2, comment_has_get: true }],
    [{ commentNum: 9, total_page: 3, current_page: 2 }, { comment_num: 9, comment_total_page: 3, comment_current_page: 2, comment_total_entries: 9 }],
    [{ comment_num: 4, commentTotalEntries: 30 }, { comment_total_entries: 30 }],
  ])('thread fields at load of %j', (raw, expected) => {
    expect(commentFieldsAtLoad(raw)).toMatchObject(expected);
  });
});

describe('pages', () => {
  const record = (fields) => ({ users_comments: [], comment_num: 0, comment_total_entries: 0, comment_total_page: 0, ...fields });

  it('replace takes the page; append adds new comments only; an empty append ends the thread once', () => {
    const first = applyCommentPage(record({}), { users_comments: [{ comment_id: 1 }, { comment_id: 2 }], current_page: 1, total_page: 0, total_entries: 25 }, 1, 'replace');
    expect(first).toEqual({ fields: expect.objectContaining({ comment_current_page: 1, comment_total_entries: 25, comment_num: 25, comment_has_get: true }), toast: '' });
    const loaded = record({ ...first.fields });
    const second = applyCommentPage(loaded, { users_comments: [{ comment_id: 2 }, { comment_id: 3 }] }, 2, 'append');
    expect(second.fields.users_comments.map((c) => c.comment_id)).toEqual(['1', '2', '3']);
    expect(second.fields.comment_current_page).toBe(2);
    const empty = applyCommentPage(record({ ...loaded, ...second.fields }), { users_comments: [] }, 3, 'append');
    expect(empty.toast).toBe('没有更多评论了');
    expect(hasMoreComments({ ...loaded, ...empty.fields })).toBe(false);
  });

  it.each([
    [{ comment_total_page: 3, comment_current_page: 3 }, false],
    [{ comment_total_page: 3, comment_current_page: 2 }, true],
    [{ comment_total_page: 0, comment_current_page: 9 }, true],
    [{ comment_total_page: 0, _comments_nomore: true }, false],
  ])('more pages after %j: %s', (fields, expected) => {
    expect(hasMoreComments(fields)).toBe(expected);
  });

  it.each([
    [{ users_comments: [{}] }, 'list'],
    [{ users_comments: [{}], _comments_failed: true }, 'list'],
    // A count the fetched thread does not bear out is stale: the thread is empty.
    [{ users_comments: [], comment_num: 3, comment_total_entries: 3, comment_has_get: true }, 'empty'],
    [{ users_comments: [], comment_has_get: false }, 'loading'],
    [{ users_comments: [], comment_num: 3, comment_has_get: false, _comments_fetching: true }, 'loading'],
    [{ users_comments: [], comment_num: 3, comment_has_get: false, _comments_failed: true }, 'failed'],
    [{ users_comments: [], comment_has_get: true, _comments_failed: true, _comments_fetching: true }, 'loading'],
    [{ users_comments: [], comment_num: 0, comment_total_entries: 0, comment_has_get: true }, 'empty'],
  ])('block of %j shows %s', (fields, expected) => {
    expect(commentBlockState(fields)).toBe(expected);
  });

  it.each([
    [{ scrollTop: 380, scrollHeight: 1000, clientHeight: 500 }, true],
    [{ scrollTop: 370, scrollHeight: 1000, clientHeight: 500 }, false],
    // At most 200 px taller than the box: never by position.
    [{ scrollTop: 200, scrollHeight: 700, clientHeight: 500 }, false],
    [{ scrollTop: 700, scrollHeight: 1300, offsetHeight: 500 }, true],
  ])('scroll %j asks for more: %s', (event, expected) => {
    expect(scrollAsksMore(event)).toBe(expected);
  });

  it.each([
    [{ clientHeight: 300, offsetHeight: 400 }, 300],
    [{ offsetHeight: 400 }, 400],
    [{ windowHeight: 800 }, 580],
    [{ windowHeight: 300 }, 200],
    [{}, 447],
    [{ windowHeight: NaN }, 447],
  ])('visible height of %j is %d', (box, expected) => {
    expect(visibleHeight(box)).toBe(expected);
  });

  it('a reply page repeating loaded replies adds only the new ones', () => {
    const list = [{ user_comment_reply_id: '1' }, { user_comment_reply_id: '2' }];
    const merged = mergeReplies(list, [{ user_comment_reply_id: 2 }, { reply_id: 3 }, { content: 'no id' }, { user_comment_reply_id: 3 }]);
    expect(merged.map((r) => r.user_comment_reply_id)).toEqual(['1', '2', '3']);
  });
});

describe('plain text and pictures', () => {
  it.each([
    ['<p>A&nbsp;&lt;b&gt;</p>\n\n<div>C &amp; D</div>', 'A <b> C & D'],
    ['  多个   空格\t换行\n', '多个 空格 换行'],
    [null, ''],
  ])('plain text of %j', (html, expected) => {
    expect(plainText(html)).toBe(expected);
  });

  it.each([
    ['https://a.test/x.PNG?v=1', true],
    ['https://a.test/x.jpeg#top', true],
    ['/img/a.heic', true],
    ['data:image/png;base64,AA', true],
    ['blob:tvr://localhost/1', true],
    ['wxfile://tmp', true],
    ['https://a.test/page.html', false],
    ['https://a.test/png', false],
    ['data:text/html,<b>', false],
  ])('%s looks like a picture: %s', (url, expected) => {
    expect(looksLikeImage(url)).toBe(expected);
  });

  it.each([
    ['//cdn.test/a.png', 'https://cdn.test/a.png'],
    ['/up/a.png', 'https://site.test/up/a.png'],
    ['http://x.test/a.png', 'http://x.test/a.png'],
    ['a.png', 'a.png'],
  ])('%s is completed as %s', (url, expected) => {
    expect(completeImageUrl(url, 'https://site.test/')).toBe(expected);
  });

  it('a tap previews the node’s picture, else its first child picture, else the event’s', () => {
    document.body.innerHTML = `<div id="p"><span><a href="/doc.pdf">x</a></span><span><img data-preview-url="//big.test/1.jpg" src="small.jpg"></span><img src="/2.png"></div>
      <a id="link" href="/pic.gif">图</a><span id="plain">文字</span>`;
    const domain = config.root.domain.replace(/\/+$/, '');
    expect(previewUrlFromTap(document.querySelector('img[src="/2.png"]'))).toBe(`${domain}/2.png`);
    expect(previewUrlFromTap(document.getElementById('p'))).toBe('https://big.test/1.jpg');
    expect(previewUrlFromTap(document.getElementById('link'))).toBe(`${domain}/pic.gif`);
    expect(previewUrlFromTap(document.getElementById('plain'))).toBe('');
    expect(previewUrlFromTap(document.getElementById('plain'), { src: '//e.test/a.webp' })).toBe('https://e.test/a.webp');
  });
});
