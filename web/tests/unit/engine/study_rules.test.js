// Rules of notes, quick feedback, corrections, ratings and the question's study material.
import { describe, it, expect } from 'vitest';
import {
  replyOf, correctionParams, correctionPlaceholder, correctionRefusal, createGate, createImageTapGuard, cutToLength, demandLevel,
  expandAction, hasExpand, hasMnemonic, hasMorePages, isRemoteImage, mnemonicId, mnemonicQuoteHtml, normalizeNote,
  noteCreateParams, noteUpdateParams, ratingParams, ratingRefusal, replyMessages, scrollWantsMore,
} from '../../../engine/study_rules.js';

const question = { chapterQuestionId: 11, chapterMenuId: 3, examinationPaperId: 0 };

describe('note requests', () => {
  const context = { questionId: 11, paramData: 'tok', chapterMenuId: 3, reciteBookPointId: 801 };
  const form = (fields) => ({ text: ' 笔记 ', sync: false, quoteKept: true, image: '', ...fields });

  it.each([
    ['explanation quote kept', { noteType: 2, quoteHtml: '<p>解析</p>' }, {}, { refer_type: 1 }],
    ['mnemonic quote kept', { noteType: 4, quoteHtml: '口诀 <b>x</b>' }, {}, { refer_type: 3, recite_book_point_id: 801 }],
    ['quote detached', { noteType: 2, quoteHtml: '<p>解析</p>' }, { quoteKept: false }, {}],
    ['quote only markup', { noteType: 2, quoteHtml: '<p> &nbsp;</p>' }, {}, {}],
    ['plain note', { noteType: 1, quoteHtml: '<p>解析</p>' }, {}, {}],
  ])('%s', (_, extra, fields, refer) => {
    const params = noteCreateParams(form(fields), { ...context, ...extra });
    expect(params).toEqual({ chapter_question_id: 11, param_data: 'tok', describe: '笔记', synchronous_comment: 0, chapter_menu_id: 3, ...refer });
  });

  it('sync switch and the mnemonic id only when known', () => {
    const params = noteCreateParams(form({ sync: true }), { ...context, noteType: 4, quoteHtml: 'x', reciteBookPointId: '' });
    expect([params.synchronous_comment, params.refer_type, 'recite_book_point_id' in params]).toEqual([1, 3, false]);
  });

  it('an edit without a picture asks to drop it; with one it does not', () => {
    expect(noteUpdateParams(form({ image: '' }), { ...context, noteId: 5 }).del_image).toBe(1);
    expect(noteUpdateParams(form({ image: 'https://x/a.png' }), { ...context, noteId: 5 })).not.toHaveProperty('del_image');
  });

  it('normalises notes from either spelling', () => {
    expect(normalizeNote({ noteId: 3, describe: 'd', imageUrl: 'u', createdAtText: 't', referData: { content: 'c', imageUrl: 'i' } }))
      .toEqual({ note_id: 3, describe: 'd', image_url: 'u', created_at_text: 't', refer_data: { content: 'c', image_url: 'i' } });
    expect(normalizeNote({ note_id: 1, referData: null }).refer_data).toBeNull();
  });

  it.each([
    ['https://a/b.png', true], ['http://a', true], ['//cdn/a.jpg', true], ['blob:tvr://localhost/1', false], ['/img/a.png', false], ['', false],
  ])('remote picture %s → %s', (url, remote) => expect(isRemoteImage(url)).toBe(remote));

  it('cuts by characters, not code units', () => expect(cutToLength('😀'.repeat(3), 2)).toBe('😀😀'));
});

describe('note list paging', () => {
  it.each([[1, 3, true], [3, 3, false], [1, 0, false], [1, '2', true]])('page %s of %s → more %s', (page, total, more) => {
    expect(hasMorePages(page, total)).toBe(more);
  });

  it.each([
    [{ scrollTop: 0, scrollHeight: 500 }, false],
    [{ scrollTop: 100, scrollHeight: 1299 }, true],
    [{ scrollTop: 100, scrollHeight: 1300 }, false],
  ])('scroll %o wants more: %s', (box, wants) => expect(scrollWantsMore(box)).toBe(wants));

  it('lets one pass through every 300 ms', () => {
    const gate = createGate(300);
    expect([0, 100, 299, 300, 450, 601].map((t) => gate(t))).toEqual([true, false, false, true, false, true]);
  });

  it('keeps the quote sheet shut for 350 ms after a picture tap', () => {
    const guard = createImageTapGuard();
    expect(guard.allows(0)).toBe(true);
    guard.imageTapped(1000);
    expect([guard.allows(1349), guard.allows(1350)]).toEqual([false, true]);
  });
});

describe('corrections', () => {
  const chips = [{ type: 1, name: '答案有误', desc: '写明依据' }];
  it.each([
    ['categories but none chosen', { categories: chips, chosen: null, text: 'x' }, { errorType: 1 }, '请选择问题类型'],
    ['empty text', { categories: [], chosen: null, text: '  ' }, { errorType: 1 }, '请输入问题内容'],
    ['no question', { categories: [], text: 'x' }, { errorType: 1, chapterQuestionId: '' }, '参数缺失'],
    ['key point without id', { categories: [], text: 'x' }, { errorType: 3 }, '参数缺失'],
    ['mnemonic without id', { categories: [], text: 'x' }, { errorType: 4 }, '参数缺失'],
    ['unknown kind', { categories: [], text: 'x' }, { errorType: 7 }, '不支持的纠错类型'],
    ['ready', { categories: chips, chosen: 1, text: 'x' }, { errorType: 1 }, ''],
  ])('%s', (_, form, extra, refusal) => expect(correctionRefusal(form, { ...question, ...extra })).toBe(refusal));

  it.each([
    [1, null, {}, { type: 0 }],
    [2, 21, {}, { type: 21 }],
    [3, null, { chapterPointId: 7 }, { type: 30, chapter_point_id: 7 }],
    [4, null, { reciteBookPointId: 9 }, { type: 40, recite_book_point_id: 9 }],
  ])('kind %s, category %s', (errorType, chosen, ids, expected) => {
    expect(correctionParams({ chosen, text: ' 原因 ' }, { ...question, errorType, ...ids }))
      .toEqual({ remark: '原因', chapter_question_id: 11, chapter_menu_id: 3, ...expected });
  });

  it('placeholder: the category description, else the kind default', () => {
    expect(correctionPlaceholder(1, { desc: '写明依据' })).toBe('写明依据');
    expect(correctionPlaceholder(4, { desc: '' })).toBe('请描述口诀无帮助的原因，提交后，老师会尽快回复');
    expect(correctionPlaceholder(9)).toBe('请输入反馈内容');
  });

  it('messages: `message`, else `result`, else none', () => {
    expect(replyMessages({ message: ['a', 'b'], result: ['c'] })).toEqual(['a', 'b']);
    expect(replyMessages({ result: ['c'] })).toEqual(['c']);
    expect(replyMessages({ message: 'text' })).toEqual([]);
  });
});

describe('ratings', () => {
  it.each([
    [{ rating: 0, text: 'x' }, { errorType: 2 }, '请选择评分'],
    [{ rating: 4, text: ' ' }, { errorType: 2 }, '请输入内容'],
    [{ rating: 5, text: '' }, { errorType: 2 }, ''],
    [{ rating: 5, text: '' }, { errorType: 2, chapterQuestionId: null }, '参数缺失'],
    [{ rating: 5, text: '' }, { errorType: 3 }, '缺少考点信息'],
    [{ rating: 5, text: '' }, { errorType: 4 }, '缺少记忆口诀信息'],
  ])('%o %o → %s', (form, extra, refusal) => expect(ratingRefusal(form, { ...question, ...extra })).toBe(refusal));

  it('the rating travels as `raring`', () => {
    const params = ratingParams({ rating: 4, text: '一般' }, { ...question, errorType: 4, reciteBookPointId: 9 });
    expect(params).toEqual({ remark: '一般', chapter_question_id: 11, raring: 4, chapter_menu_id: 3, recite_book_point_id: 9 });
    expect(params).not.toHaveProperty('rating');
  });
});

describe('study material of a record', () => {
  it('mnemonic: id from the point, else the loose id; shown with any text, link or title', () => {
    expect(mnemonicId({ recite_book_point: { id: 5 }, recite_book_point_id: 6 })).toBe(5);
    expect(mnemonicId({ recite_book_point_id: 6 })).toBe(6);
    expect(mnemonicId({})).toBe('');
    expect([hasMnemonic({ mnemonic_url: 'u' }), hasMnemonic({ recite_book_point: { title: 't' } }), hasMnemonic({ recite_book_point: { id: 1 } })])
      .toEqual([true, true, false]);
    expect(mnemonicQuoteHtml({ recite_book_point: { title: '口诀' }, mnemonic_content: '<p>x</p>' })).toBe('口诀 <p>x</p>');
  });

  it.each([
    ['link wins over HTML', { expand_url: 'app://x', expand_content: '<p>c</p>' }, { type: 'link', url: 'app://x' }],
    ['HTML in the popup', { expand_explain_content: '<p>c</p>' }, { type: 'popup', title: '拓展', nodes: '<p>c</p>' }],
    ['titled popup', { expand_title: 'T', chapter_point_content: 'k' }, { type: 'popup', title: 'T', nodes: 'k' }],
    ['nothing', { expand_title: 'T' }, { type: 'none', toast: '暂无拓展内容' }],
  ])('extended content: %s', (_, record, action) => {
    expect(hasExpand(record)).toBe(true);
    expect(expandAction(record)).toEqual(action);
  });

  it.each([[1, 1], [5, 5], [0, 0], [6, 0], ['3', 3], [null, 0]])('demand %s → star %s', (value, level) => expect(demandLevel(value)).toBe(level));
});

describe('replies', () => {
  it.each([
    ['backend OK', { data: { error_code: 0, id: 1 }, statusCode: 200 }, { ok: true, outright: false }],
    ['backend refusal', { data: { error_code: 1, error_reason: 'x' }, statusCode: 200 }, { ok: false, outright: false }],
    ['no reply', { data: { error_code: -500, error_reason: 'timeout' }, errMsg: 'timeout', raw: {} }, { ok: false, outright: true }],
    ['proxy upstream failure', { data: { error_code: -502, error_reason: 'upstream' }, statusCode: 502 }, { ok: false, outright: true }],
  ])('%s', (_, res, expected) => {
    const { ok, outright } = replyOf(res);
    expect({ ok, outright }).toEqual(expected);
  });
});
