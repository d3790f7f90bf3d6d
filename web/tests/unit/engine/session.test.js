import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AUDIO_POLL_MS } from '../../../engine/question_audio.js';
import { createQuestionSession } from '../../../engine/session.js';

// One question of the fake set at zero-based position `index`.
function question(index, fields = {}) {
  return { id: `q${index}`, index, style_type: 'ATEST', answer: 'B', title: `t${index}`,
    selected_items: [{ option: 'A', content: 'a' }, { option: 'B', content: 'b' }], chapter_menu_id: 3, ...fields };
}

// A window of `count` questions starting at zero-based `from`.
function listReply({ from = 0, count = 10, total = 30, make = question, ...fields } = {}) {
  return {
    error_code: 0,
    chapter_questions: Array.from({ length: count }, (_, i) => make(from + i)),
    total_entries: total,
    param_data: `tok${from}`,
    url: 'app://questions/node_result?x=1',
    examination_name: '第一章',
    ...fields,
  };
}

function harness({ list = [listReply()], replies = {}, settings = {}, loggedIn = true, explain = false } = {}) {
  const calls = { toasts: [], navigations: [], queued: [], withdrawn: [], titles: [], alerts: [], logins: [], requests: [], players: [], loading: [] };
  const backend = {
    'questions/list': () => (list.length > 1 ? list.shift() : list[0]),
    'questions/node_result_v2': () => ({ error_code: 0 }),
    ...replies,
  };
  const request = (method) => vi.fn(async (path, params) => {
    calls.requests.push({ method, path, params });
    const handler = backend[path];
    // A handler may reply later: a promise the test settles.
    return { data: handler ? await handler(params) : { error_code: 0 } };
  });
  const services = {
    postApiRequest: request('post'),
    getApiRequest: request('get'),
    postRequest: request('wxcx'),
    queueAnswer: (params) => calls.queued.push(params),
    withdrawAnswers: (id) => calls.withdrawn.push(id),
    readSettings: () => ({ font_model: 1, light_model: false, is_reading_mode: false, auto_next: true, node_explain: true, ...settings }),
    isLoggedIn: () => loggedIn,
    goLogin: (route) => calls.logins.push(route),
    navigate: (url, options) => calls.navigations.push([url, options]),
    toast: (text) => calls.toasts.push(text),
    showLoading: (text, options) => calls.loading.push(['show', text, options?.mask !== false]),
    hideLoading: () => calls.loading.push(['hide']),
    setTitle: (title) => calls.titles.push(title),
    openAlert: (alert) => calls.alerts.push(alert),
    createAudio: (url, events) => {
      const player = { url, events, currentTime: 0, duration: 0, log: [] };
      for (const op of ['play', 'pause', 'destroy']) player[op] = () => player.log.push(op);
      player.seek = (t) => player.log.push(`seek ${t}`);
      calls.players.push(player);
      return player;
    },
  };
  // What the screen draws: the session's own state.
  const session = createQuestionSession(services, { explain });
  const screen = session.state;
  const requestsTo = (path) => calls.requests.filter((r) => r.path === path).map((r) => r.params);
  return { session, calls, screen, services, backend, requestsTo };
}

const flush = () => vi.advanceTimersByTimeAsync(0);
const currentIndex = (h) => h.session.state.questions_current?.index;

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('opening and loading', () => {
  it('without a method shows "暂无试题" and sends nothing', async () => {
    const h = harness();
    await h.session.open({ exam_mode: '1' });
    expect(h.calls.toasts).toEqual(['暂无试题']);
    expect(h.calls.requests).toEqual([]);
  });

  it('without a session goes to login and comes back to training', async () => {
    const h = harness({ loggedIn: false });
    await h.session.open({ method: 'chapter' });
    expect(h.calls.logins).toEqual(['/pages/training_question/index']);
    expect(h.calls.requests).toEqual([]);
  });

  it('loads the first window, opens after the named position and publishes what it holds', async () => {
    const h = harness({ list: [listReply({ answer_position: 5, no_skip_next: 0 })], settings: { font_model: 2 } });
    await h.session.open({ method: 'chapter', exam_mode: '4', chapter_id: '5,5' });
    expect(h.requestsTo('questions/list')).toEqual([{ method: 'chapter', exam_mode: '4', chapter_id: '5' }]);
    expect(h.screen).toMatchObject({ current_index: 5, current_question_index: 6, show_card: false, font_model: 2,
      is_pull_last: false, is_get_question: false, exam_style: 'vip' });
    expect(h.screen.questions_current.id).toBe('q5');
    expect(h.screen.questions_data.chapter_questions).toHaveLength(10);
    expect(h.calls.titles).toEqual(['第一章']);
  });

  it('a failed load keeps the window and the question', async () => {
    const h = harness({ list: [listReply(), { error_code: 3, error_reason: '服务繁忙' }] });
    await h.session.open({ method: 'chapter' });
    h.session.setCurrent(4);
    await h.session.getQuestions({ method: 'chapter' }, false);
    expect(h.calls.toasts).toEqual(['服务繁忙']);
    expect(currentIndex(h)).toBe(4);
    expect(h.session.state.is_get_question).toBe(false);
  });

  it('an empty window has no current question; moving does nothing', async () => {
    const h = harness({ list: [listReply({ count: 0 })] });
    await h.session.open({ method: 'chapter' });
    await h.session.next();
    await h.session.prev();
    expect(h.screen.questions_current).toBeNull();
    expect(h.calls.requests).toHaveLength(1);
    expect(h.calls.navigations).toEqual([]);
  });

  it('opens the promotion popups the reply asks for', async () => {
    const share = harness({ list: [listReply({ answer_position: 12, total: 40,
      alert: { alert_type: 2, two_desc: '进度', two_bottom_desc: '好友', share_xcx_title: 'T' } })] });
    await share.session.open({ method: 'chapter' });
    expect(share.screen).toMatchObject({ showSharePopup: true, shareProgress: 30, shareContentText: '进度', share_tip: '好友', share_title: 'T' });
    expect(share.calls.requests.find((r) => r.path === 'shares/applet_detail').params).toEqual({ share_type: 42, share_source: 3, data: '%7B%7D' });

    const qr = harness({ list: [listReply({ alert: { alert_type: 1, qr_code_url: 'qr.png', two_title: '关注' } })] });
    qr.session.show();
    await qr.session.open({ method: 'chapter' });
    expect(qr.screen).toMatchObject({ showPopup: true, qrCodeImage: 'qr.png', contentText: '关注' });
    qr.session.show();
    expect(qr.screen.showPopup).toBe(false);
  });
});

describe('moving through the set', () => {
  it('at a summary point leaves for the url with close=1, replacing the screen', async () => {
    const h = harness();
    await h.session.open({ method: 'chapter', chapter_id: '9' });
    h.session.setCurrent(9);
    await h.session.next();
    expect(h.calls.navigations).toEqual([
      ['app://questions/node_result?method=chapter&chapter_id=9&param_data=tok0&close=1&x=1', { replace: true }],
    ]);
  });

  it('with summaries off closes the window and appends the next one', async () => {
    const h = harness({ settings: { node_explain: false },
      list: [listReply(), listReply({ from: 10, answer_position: 10, no_skip_next: 0 })] });
    await h.session.open({ method: 'chapter', answer_position: '1' });
    h.session.setCurrent(9);
    await h.session.next();
    expect(h.requestsTo('questions/node_result_v2')).toEqual([{ method: 'chapter', chapter_question_id: 'q9', param_data: 'tok0', chapter_menu_id: 3 }]);
    expect(h.requestsTo('questions/list')[1]).toEqual({ method: 'chapter', answer_position: 11, param_data: 'tok0' });
    expect(h.session.state.questions_data.chapter_questions.map((q) => q.index)).toEqual([...Array(20).keys()]);
    expect(h.screen.questions_current.id).toBe('q10');
    expect(h.calls.navigations).toEqual([]);
  });

  it('moving past the loaded window shows the indicator from the first request until the window is there, without a mask', async () => {
    let release;
    const h = harness({ settings: { node_explain: false },
      list: [listReply(), listReply({ from: 10, answer_position: 10, no_skip_next: 0 })],
      replies: { 'questions/node_result_v2': () => ({ error_code: 0 }) } });
    await h.session.open({ method: 'chapter' });
    expect(h.calls.loading).toEqual([['show', '加载中...', true], ['hide']]);
    h.calls.loading.length = 0;
    h.services.postApiRequest.mockImplementationOnce(() => new Promise((resolve) => { release = resolve; }));
    h.session.setCurrent(9);
    const moving = h.session.next();
    expect(h.calls.loading).toEqual([['show', '加载中...', false]]);
    // Moves within the loaded window go on meanwhile.
    await h.session.prev();
    expect(currentIndex(h)).toBe(8);
    release({ data: { error_code: 0 } });
    await moving;
    expect(h.calls.loading).toEqual([['show', '加载中...', false], ['hide'], ['show', '加载中...', false], ['hide']]);
    expect(h.session.state.questions_data.chapter_questions).toHaveLength(20);
  });

  it('a failed window close keeps the user on the last loaded question', async () => {
    const h = harness({ settings: { node_explain: false }, replies: { 'questions/node_result_v2': () => ({ error_code: 1 }) } });
    await h.session.open({ method: 'chapter' });
    h.session.setCurrent(9);
    await h.session.next();
    expect(h.calls.toasts).toEqual(['上报失败']);
    expect(currentIndex(h)).toBe(9);
  });

  it.each([
    ['the last question of the set', { from: 20, total: 30 }, 'chapter', 9, 'app://questions/node_result?method=daily&param_data=tok20&x=1'],
    ['a daily set from its last loaded question', { count: 3, total: 30 }, 'daily_exercise_questions', 2, 'app://questions/node_result?method=daily_exercise_questions&param_data=tok0&x=1'],
  ])('%s leaves for the url', async (_, window, method, at, target) => {
    const h = harness({ list: [listReply(window)] });
    await h.session.open({ method: method === 'chapter' ? 'daily' : method });
    h.session.setCurrent(at);
    await h.session.next();
    expect(h.calls.navigations).toEqual([[target, { replace: true }]]);
  });

  it('a set without a url goes nowhere at its end', async () => {
    const h = harness({ list: [listReply({ from: 20, total: 30, url: '' })] });
    await h.session.open({ method: 'chapter' });
    h.session.setCurrent(9);
    await h.session.next();
    expect(h.calls.navigations).toEqual([]);
    expect(h.requestsTo('questions/node_result_v2')).toEqual([]);
  });

  it('moving back from a window that starts at position 21 reloads at answer_position 20', async () => {
    const h = harness({ list: [listReply({ from: 20 }), listReply({ from: 10, answer_position: 20, no_skip_next: 1 })] });
    await h.session.open({ method: 'chapter' });
    expect(currentIndex(h)).toBe(20);
    await h.session.prev();
    expect(h.requestsTo('questions/list')[1]).toEqual({ method: 'chapter', param_data: 'tok20', answer_position: 20 });
    expect(h.session.state.params.answer_position).toBe(20);
    expect(currentIndex(h)).toBe(19);
    expect(h.session.state.questions_data.chapter_questions).toHaveLength(10);
  });

  it('moving back before the window while it closes: the reload wins, nothing lands on it, no position is skipped', async () => {
    let closeReply;
    const h = harness({
      settings: { node_explain: false },
      list: [listReply({ from: 10, answer_position: 20, no_skip_next: 1 }), listReply({ from: 0, answer_position: 10, no_skip_next: 1 }), listReply({ from: 10 })],
      replies: { 'questions/node_result_v2': () => new Promise((resolve) => { closeReply = resolve; }) },
    });
    await h.session.open({ method: 'chapter' });
    expect(currentIndex(h)).toBe(19);
    const forward = h.session.next();
    await flush();
    expect(h.requestsTo('questions/node_result_v2')).toHaveLength(1);
    for (let i = 0; i < 10; i += 1) await h.session.prev();
    expect(h.requestsTo('questions/list')[1]).toMatchObject({ answer_position: 10 });
    expect(currentIndex(h)).toBe(9);
    closeReply({ error_code: 0 });
    await forward;
    expect(h.requestsTo('questions/list')).toHaveLength(2);
    expect(h.session.state.questions_data.chapter_questions.map((q) => q.index)).toEqual([...Array(10).keys()]);
    expect(currentIndex(h)).toBe(9);
    // Moving on from there asks for the window right after it.
    h.backend['questions/node_result_v2'] = () => ({ error_code: 0 });
    await h.session.next();
    expect(h.requestsTo('questions/list')[2]).toMatchObject({ answer_position: 11 });
    expect(h.session.state.questions_data.chapter_questions.map((q) => q.index)).toEqual([...Array(20).keys()]);
  });

  it('a forward drag on the last loaded question asks for more once', async () => {
    const h = harness({ settings: { node_explain: false }, list: [listReply({ count: 5 }), listReply({ from: 5, count: 5 })] });
    await h.session.open({ method: 'chapter' });
    h.session.setCurrent(4);
    h.session.swipeStart();
    h.session.swipeMove({ dx: -10, dy: 2 });
    expect(h.requestsTo('questions/node_result_v2')).toHaveLength(0);
    h.session.swipeMove({ dx: -30, dy: 2 });
    h.session.swipeTransition({ dx: -40, dy: 0 });
    h.session.swipeEnd();
    await flush();
    expect(h.requestsTo('questions/node_result_v2')).toHaveLength(1);
    expect(h.session.state.questions_data.chapter_questions).toHaveLength(10);
  });

  it('a settled user swipe shows that slide; the swiper moving by itself does not', async () => {
    const h = harness();
    await h.session.open({ method: 'chapter' });
    h.session.swipeSettled(3, false);
    expect(currentIndex(h)).toBe(0);
    h.session.swipeSettled(3, true);
    expect(currentIndex(h)).toBe(3);
  });
});

describe('answering', () => {
  async function opened(make, extra = {}) {
    const h = harness({ list: [listReply({ make })], ...extra });
    await h.session.open({ method: 'chapter', chapter_id: '9' });
    return h;
  }

  it('one tap submits, queues the report and moves on after 300 ms when right', async () => {
    const h = await opened(question);
    h.session.checkAnswer('B', { questionId: 'q0' });
    expect(h.screen['questions_data'].chapter_questions[0].user_answer).toBe('B');
    expect(h.screen.questions_current.user_answer).toBe('B');
    expect(h.calls.queued).toEqual([{ method: 'chapter', chapter_id: '9', param_data: 'tok0', answer_position: 0,
      chapter_question_id: 'q0', answer: 'B', chapter_menu_id: 3 }]);
    await vi.advanceTimersByTimeAsync(299);
    expect(currentIndex(h)).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(currentIndex(h)).toBe(1);

    h.session.checkAnswer('A');
    await vi.advanceTimersByTimeAsync(1000);
    expect(currentIndex(h)).toBe(1);
  });

  it('an answer puts a new frozen record in place of the one it changes and leaves the others as they were', async () => {
    const h = await opened(question, { settings: { auto_next: false } });
    const before = [...h.session.state.questions_data.chapter_questions];
    h.session.checkAnswer('B', { questionId: 'q0' });
    const after = h.session.state.questions_data.chapter_questions;
    expect(before[0].user_answer).toBe('');
    expect(after[0]).toMatchObject({ id: 'q0', user_answer: 'B' });
    expect(h.session.state.questions_current).toBe(after[0]);
    expect(after.slice(1).every((record, i) => record === before[i + 1])).toBe(true);
    expect(after.every(Object.isFrozen)).toBe(true);
  });

  it.each([
    ['上一题', (s) => s.prev(), 2],
    ['a card jump', (s) => s.setCurrent(6), 6],
    ['a swipe', (s) => s.swipeSettled(5, true), 5],
  ])('%s within 300 ms cancels the pending auto-next', async (_, move, landed) => {
    const h = await opened(question);
    h.session.setCurrent(3);
    h.session.checkAnswer('B');
    move(h.session);
    await vi.advanceTimersByTimeAsync(1000);
    expect(currentIndex(h)).toBe(landed);
  });

  it('no auto-next when it is switched off', async () => {
    const h = await opened(question, { settings: { auto_next: false } });
    h.session.checkAnswer('B');
    await vi.advanceTimersByTimeAsync(1000);
    expect(currentIndex(h)).toBe(0);
  });

  it('an answered question refuses taps and confirms', async () => {
    const h = await opened((i) => question(i, { user_answer: 'A' }));
    h.session.checkAnswer('B');
    h.session.answerQuestion();
    expect(h.calls.toasts).toEqual(['本题已答，不可更改答案', '本题已答，不可重复提交']);
    expect(h.session.state.questions_current.user_answer).toBe('A');
    expect(h.calls.queued).toEqual([]);
  });

  it('toggling letters and confirming judges the sorted letters', async () => {
    const h = await opened((i) => question(i, { style_type: 'XTEST', answer: 'AC' }));
    h.session.answerQuestion();
    expect(h.calls.toasts).toEqual(['请先作答']);
    for (const letter of ['C', 'B', 'A', 'B']) h.session.checkAnswer(letter);
    expect(h.screen.questions_current.select_user_answer).toBe('AC');
    expect(h.calls.queued).toEqual([]);
    h.session.answerQuestion('q0');
    expect(h.screen.questions_current).toMatchObject({ user_answer: 'AC', select_user_answer: '' });
    expect(h.calls.queued.map((p) => p.answer)).toEqual(['AC']);
    await vi.advanceTimersByTimeAsync(300);
    expect(currentIndex(h)).toBe(1);
  });

  it('a one-letter A3TEST takes one tap; an ATEST with answer AB needs confirm and exact equality', async () => {
    const h = await opened((i) => (i === 0 ? question(0, { style_type: 'A3TEST', answer: 'C' })
      : question(i, { style_type: 'ATEST', answer: 'AB' })));
    h.session.checkAnswer('C');
    expect(h.session.state.questions_current.user_answer).toBe('C');
    await vi.advanceTimersByTimeAsync(300);
    h.session.checkAnswer('B');
    h.session.checkAnswer('A');
    expect(h.session.state.questions_current.user_answer).toBe('');
    h.session.answerQuestion();
    expect(h.session.state.questions_current.user_answer).toBe('AB');
    await vi.advanceTimersByTimeAsync(300);
    expect(currentIndex(h)).toBe(2);
  });

  it('a matching group with choices A, none, C submits "A,C"', async () => {
    const h = await opened((i) => question(i, { style_type: 'BTEST', answer: 'A,B,C', test_items: [{}, {}, {}] }));
    h.session.checkAnswer('A', { testIndex: 0 });
    h.session.checkAnswer('B', { testIndex: 2 });
    h.session.checkAnswer('C', { testIndex: 2 });
    expect(h.session.state.questions_current.btest_answers).toEqual(['A', '', 'C']);
    h.session.answerQuestion();
    expect(h.calls.queued.map((p) => p.answer)).toEqual(['A,C']);
    await vi.advanceTimersByTimeAsync(1000);
    expect(currentIndex(h)).toBe(0);
  });

  it('a text answer takes at most 3000 characters', async () => {
    const h = await opened((i) => question(i, { style_type: 'TKTEST', answer: '甲' }));
    expect(h.session.inputAnswer('x'.repeat(3000))).toBe(true);
    expect(h.session.inputAnswer('x'.repeat(3001))).toBe(false);
    expect(h.session.state.questions_current.select_user_answer).toHaveLength(3000);
  });

  it('reading mode refuses taps, confirms, typing and redo', async () => {
    const h = await opened(question, { settings: { is_reading_mode: true } });
    h.session.checkAnswer('B');
    h.session.answerQuestion();
    expect(h.session.inputAnswer('a')).toBe(false);
    await h.session.resetSingleQuestion();
    expect(h.calls.toasts).toEqual(['背题模式下不可作答，请先在设置中关闭', '背题模式下不可作答，请先在设置中关闭', '请切换答题模式，再进行重做']);
    expect(h.calls.queued).toEqual([]);
    expect(h.requestsTo('questions/reset_single_question')).toEqual([]);
  });

  it('setQuestion changes every loaded copy of the same position', async () => {
    const h = harness({ list: [listReply({ count: 3, make: (i) => question(i % 2) })] });
    await h.session.open({ method: 'chapter' });
    h.session.setQuestion(h.session.state.questions_current, 'A');
    expect(h.screen.questions_data.chapter_questions.map((q) => q.select_user_answer)).toEqual(['A', '', 'A']);
  });
});

describe('per-question actions', () => {
  it('redo clears the answer when the backend agrees, with answer_status -1 for text', async () => {
    const h = harness({ list: [listReply({ make: (i) => question(i, { style_type: 'TKTEST', user_answer: '乙' }) })] });
    await h.session.open({ method: 'chapter', answer_position: '1' });
    await h.session.resetSingleQuestion('q1');
    expect(h.requestsTo('questions/reset_single_question')).toEqual([{ method: 'chapter', param_data: 'tok0',
      chapter_question_id: 'q1', chapter_menu_id: 3, answer_status: -1 }]);
    expect(h.screen.questions_data.chapter_questions[1]).toMatchObject({ user_answer: '', select_user_answer: '' });
    expect(h.calls.toasts).toEqual(['本题答案已清除，你可以重新答题']);
    expect(h.calls.withdrawn).toEqual(['q1']);
  });

  it.each([
    ['unanswered', {}, {}, '本题未做答，无需重做', ''],
    ['refused', { user_answer: 'A' }, { error_code: 1 }, '重做失败', 'A'],
  ])('redo of an %s question', async (_, fields, reply, toast, kept) => {
    const h = harness({ list: [listReply({ make: (i) => question(i, fields) })],
      replies: { 'questions/reset_single_question': () => reply } });
    await h.session.open({ method: 'chapter' });
    await h.session.resetSingleQuestion();
    expect(h.calls.toasts).toEqual([toast]);
    expect(h.session.state.questions_current.user_answer).toBe(kept);
    expect(h.calls.withdrawn).toEqual([]);
  });

  it('collect flips the flag on success and keeps it on failure', async () => {
    let reply = { error_code: 0 };
    const h = harness({ replies: { 'collect_questions/collect': () => reply } });
    await h.session.open({ method: 'chapter' });
    await h.session.toggleCollect('q0');
    expect(h.calls.requests.at(-1)).toMatchObject({ method: 'get', params: { chapter_question_id: 'q0', is_add: 1, chapter_menu_id: 3, param_data: 'tok0' } });
    expect(h.screen.questions_current.is_collect).toBe(1);
    await h.session.toggleCollect('q0');
    expect(h.session.state.questions_current.is_collect).toBe(0);
    reply = { error_code: 2 };
    await h.session.toggleCollect('q0');
    expect(h.session.state.questions_current.is_collect).toBe(0);
    expect(h.calls.toasts).toEqual(['收藏成功', '已取消收藏', '收藏操作失败']);
  });

  it('question-type help opens the alert with the explanation', async () => {
    const h = harness({ replies: { 'chapter_questions/style_explains': () => ({ error_code: 0, style_explains: '单选题说明' }) } });
    await h.session.open({ method: 'chapter' });
    await h.session.questionTypeDescription();
    expect(h.calls.alerts).toEqual([{ title: '题型说明', message: '单选题说明' }]);
  });
});

describe('media', () => {
  it('plays, polls every 300 ms, pauses, replays after the end, and stops on another question', async () => {
    const h = harness({ list: [listReply({ make: (i) => question(i, { questionAudioUrl: i < 2 ? `/a${i}.mp3` : '' }) })] });
    await h.session.open({ method: 'chapter' });
    h.session.toggleAudioPlay('q0');
    expect(h.screen).toMatchObject({ audio_current_url: '/a0.mp3', audio_loading: true, audio_playing: false });
    const player = h.calls.players[0];
    player.duration = 65;
    player.events.onCanPlay();
    expect(h.screen).toMatchObject({ audio_loading: false, audio_playing: true, audio_duration: 65 });
    player.currentTime = 12;
    await vi.advanceTimersByTimeAsync(AUDIO_POLL_MS);
    expect(h.screen).toMatchObject({ audio_position: 12, audio_time_text: '00:12 / 01:05' });

    h.session.toggleAudioPlay('q0');
    player.currentTime = 20;
    await vi.advanceTimersByTimeAsync(AUDIO_POLL_MS * 3);
    expect(h.screen).toMatchObject({ audio_playing: false, audio_position: 12 });

    h.session.seekAudio(50);
    expect(player.log.at(-1)).toBe('seek 32.5');
    player.events.onEnded();
    expect(h.screen).toMatchObject({ audio_completed: true, audio_playing: false, audio_position: 0 });
    h.session.toggleAudioPlay('q0');
    expect(player.log.slice(-2)).toEqual(['seek 0', 'play']);

    h.session.setCurrent(1);
    expect(player.log.at(-1)).toBe('destroy');
    expect(h.screen).toMatchObject({ audio_current_url: '', audio_playing: false });
  });

  it('a failing audio says so; a late event of a replaced player is ignored', async () => {
    const h = harness({ list: [listReply({ make: (i) => question(i, { audio_url: `/a${i}.mp3` }) })] });
    await h.session.open({ method: 'chapter' });
    h.session.toggleAudioPlay('q0');
    h.session.toggleAudioPlay('q1');
    h.calls.players[0].events.onCanPlay();
    expect(h.screen.audio_loading).toBe(true);
    h.calls.players[1].events.onError();
    expect(h.calls.toasts).toEqual(['音频播放失败']);
    expect(h.screen).toMatchObject({ audio_loading: false, audio_playing: false });
  });

  it('opens the video popup or says there is none', async () => {
    const h = harness({ list: [listReply({ make: (i) => question(i, { video_url: '/v.mp4' }) })] });
    await h.session.open({ method: 'chapter' });
    h.session.openVideoExplain();
    h.session.openQuestionVideo();
    expect(h.calls.toasts).toEqual(['暂无视频解析']);
    expect(h.screen).toMatchObject({ video_show: true, video_url: '/v.mp4' });
    h.session.closeVideo();
    expect(h.screen).toMatchObject({ video_show: false, video_url: '' });
  });
});

describe('explanation review', () => {
  it('forces exam_mode 5 and no_skip_next 1 on every load and keeps reading mode on', async () => {
    const h = harness({ explain: true, list: [listReply({ from: 20 }), listReply({ from: 10 })], settings: { is_reading_mode: false } });
    await h.session.open({ method: 'desktop_examination_questions', exam_mode: '0', no_skip_next: '0' });
    expect(h.screen).toMatchObject({ is_reading_mode: true, show_reading_mode_toggle: false, exam_style: 'explain' });
    h.session.applySetting('light_model', true);
    h.session.applySetting('is_reading_mode', false);
    expect(h.screen).toMatchObject({ is_reading_mode: true, light_model: true });
    await h.session.prev();
    expect(h.requestsTo('questions/list')).toEqual([
      { method: 'desktop_examination_questions', exam_mode: 5, no_skip_next: 1 },
      { method: 'desktop_examination_questions', exam_mode: 5, no_skip_next: 1, param_data: 'tok20', answer_position: 20 },
    ]);
  });

  it('swiping past the last loaded question does nothing; "下一题" moves on', async () => {
    const h = harness({ explain: true, settings: { node_explain: false }, list: [listReply({ count: 5 }), listReply({ from: 5, count: 5, answer_position: 6, no_skip_next: 1 })] });
    await h.session.open({ method: 'chapter' });
    h.session.setCurrent(4);
    h.session.swipeStart();
    h.session.swipeMove({ dx: -80, dy: 0 });
    h.session.swipeSettled(4, true);
    await flush();
    expect(h.requestsTo('questions/node_result_v2')).toEqual([]);
    await h.session.next();
    expect(h.requestsTo('questions/node_result_v2')).toHaveLength(1);
    expect(currentIndex(h)).toBe(5);
  });
});
