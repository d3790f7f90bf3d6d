import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createExamSession, EXAM_VIEW } from '../../../engine/exam_session.js';
import { optionStateClass } from '../../../engine/question_view.js';

const ROUTE = { method: 'simulated_examination_questions', exam_mode: '3', examination_config_id: '601', examination_paper_id: '9101' };

// One question of the fake paper at zero-based position `index`: single choice, answer B.
function question(index, fields = {}) {
  return { id: `q${index}`, index, style_type: 'ATEST', answer: 'B', title: `t${index}`,
    selected_items: [{ option: 'A', content: 'a' }, { option: 'B', content: 'b' }, { option: 'C', content: 'c' }],
    examination_paper_id: 9101, ...fields };
}

// The page of ten holding zero-based `from` of a paper of `total` questions.
function page({ from = 0, total = 30, make = question, ...fields } = {}) {
  const count = Math.min(10, total - from);
  return {
    error_code: 0,
    chapter_questions: Array.from({ length: count }, (_, i) => make(from + i)),
    total_entries: total,
    current_page: Math.floor(from / 10) + 1,
    total_page: Math.ceil(total / 10),
    param_data: `tok${from}`,
    examination_name: '建筑工程管理与实务 模拟卷',
    remaining_time_exam: 3725,
    ...fields,
  };
}

// `flushes`: what each sending of the queued answers gives, as { delivered, ms } (default: all
// sent at once).
function harness({ list = [page()], replies = {}, settings = {}, confirmAnswers = [], flushes = [] } = {}) {
  const calls = { toasts: [], navigations: [], queued: [], withdrawn: [], titles: [], alerts: [], confirms: [], requests: [], loading: [] };
  const backend = {
    'questions/list': () => (list.length > 1 ? list.shift() : list[0]),
    'simulated_examination_papers/submission_inspection': () => ({ error_code: 0, not_done_num: 3 }),
    'simulated_examination_papers/hand_examination_paper': () => ({ error_code: 0, url: 'app://simulated_examination_paper/complete_result?examination_paper_id=9101' }),
    ...replies,
  };
  const request = (method) => vi.fn(async (path, params) => {
    calls.requests.push({ method, path, params });
    // A reply may come later: a promise the test settles.
    return { data: backend[path] ? await backend[path](params) : { error_code: 0 } };
  });
  const session = createExamSession({
    postApiRequest: request('post'),
    getApiRequest: request('get'),
    queueAnswer: (params) => calls.queued.push(params),
    withdrawAnswers: (id) => calls.withdrawn.push(id),
    flushAnswers: () => {
      calls.requests.push({ method: 'queue', path: 'flush' });
      const { delivered = true, ms = 0 } = flushes.shift() || {};
      return ms ? new Promise((resolve) => { setTimeout(() => resolve(delivered), ms); }) : Promise.resolve(delivered);
    },
    readSettings: () => ({ font_model: 1, light_model: false, is_reading_mode: true, auto_next: true, ...settings }),
    navigate: (url, options) => calls.navigations.push([url, options]),
    toast: (text) => calls.toasts.push(text),
    showLoading: (text, options) => calls.loading.push(['show', text, options?.mask === true]),
    hideLoading: () => calls.loading.push(['hide']),
    setTitle: (title) => calls.titles.push(title),
    openAlert: (alert) => calls.alerts.push(alert),
    confirm: async (dialog) => {
      calls.confirms.push(dialog);
      return confirmAnswers.shift() ?? false;
    },
    now: () => Date.now(),
    document: null,
  });
  // What the screen draws: the session's own state.
  const screen = session.state;
  const requestsTo = (path) => calls.requests.filter((r) => r.path === path).map((r) => r.params);
  return { session, calls, screen, requestsTo };
}

const flush = () => vi.advanceTimersByTimeAsync(0);
const currentIndex = (h) => h.session.state.questions_current?.index;
const CHECK = 'simulated_examination_papers/submission_inspection';
const HAND_IN = 'simulated_examination_papers/hand_examination_paper';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('opening and loading pages', () => {
  it('writes is_paging into the route as it comes and sends it with every request', async () => {
    const h = harness({ list: [page({ from: 20 })], confirmAnswers: [true] });
    await h.session.open({ ...ROUTE, chapter_id: '5,5' });
    expect(h.session.state.params).toEqual({ ...ROUTE, chapter_id: '5,5', is_paging: 1 });
    h.session.setCurrent(9);
    await h.session.checkAnswer('A');
    await h.session.next();
    await flush();
    for (const path of ['questions/list', CHECK, HAND_IN]) expect(h.requestsTo(path)[0]).toMatchObject({ is_paging: 1, chapter_id: '5,5' });
    expect(h.calls.queued[0]).toMatchObject({ is_paging: 1, param_data: 'tok20', answer: 'A', examination_paper_id: 9101 });
  });

  it('without a method says "暂无试题！" and sends nothing; exam mode 4 hides the card', async () => {
    const h = harness();
    await h.session.open({ exam_mode: '4' });
    expect(h.calls.toasts).toEqual(['暂无试题！']);
    expect(h.calls.requests).toEqual([]);
    expect(h.screen.show_card).toBe(false);
  });

  it.each([
    ['after the answered position', { answer_position: 5, no_skip_next: 0 }, 5],
    ['on it with no_skip_next', { answer_position: 5, no_skip_next: 1 }, 4],
    ['on it when it ends the page', { answer_position: 10, no_skip_next: 0 }, 9],
    ['at the first without a match', { answer_position: 25, no_skip_next: 0 }, 0],
  ])('opens %s', async (_, fields, index) => {
    const h = harness({ list: [page(fields)] });
    await h.session.open(ROUTE);
    expect(currentIndex(h)).toBe(index);
    expect(h.calls.titles).toEqual(['建筑工程管理与实务 模拟卷']);
  });

  it('moving past a page adds the next one with the route and the next position, and opens its first question', async () => {
    const h = harness({ list: [page(), page({ from: 10 })] });
    await h.session.open(ROUTE);
    h.session.setCurrent(9);
    await h.session.next();
    expect(h.requestsTo('questions/list')[1]).toEqual({ ...ROUTE, is_paging: 1, answer_position: 11 });
    expect(h.session.state.questions_data.chapter_questions).toHaveLength(20);
    expect([h.session.state.current_index, h.screen.current_question_index]).toEqual([10, 11]);
  });

  it('moving back from the first loaded question reloads the page before it with the token', async () => {
    const h = harness({ list: [page({ from: 10, answer_position: 11, no_skip_next: 1 }), page()] });
    await h.session.open(ROUTE);
    await h.session.prev();
    expect(h.requestsTo('questions/list')[1]).toEqual({ ...ROUTE, is_paging: 1, param_data: 'tok10', answer_position: 10 });
    expect(currentIndex(h)).toBe(0);
  });

  it('moving back before the page while the next page loads reloads at once; the late page is dropped', async () => {
    const pending = [];
    const h = harness({ replies: { 'questions/list': () => new Promise((resolve) => pending.push(resolve)) } });
    const opening = h.session.open(ROUTE);
    pending.shift()(page({ from: 10, answer_position: 20, no_skip_next: 1 }));
    await opening;
    expect(currentIndex(h)).toBe(19);
    const forward = h.session.next();
    for (let i = 0; i < 10; i += 1) h.session.prev();
    expect(h.requestsTo('questions/list').map((r) => r.answer_position)).toEqual([undefined, 21, 10]);
    const [late, before] = pending.splice(0);
    before(page({ answer_position: 10, no_skip_next: 1 }));
    await flush();
    expect([currentIndex(h), h.session.state.is_get_question]).toEqual([9, false]);
    late(page({ from: 20 }));
    await forward;
    expect(h.session.state.questions_data.chapter_questions.map((q) => q.index)).toEqual([...Array(10).keys()]);
    expect(currentIndex(h)).toBe(9);
    expect(h.calls.loading.filter(([what]) => what === 'hide')).toHaveLength(2);
  });

  it('a failed load keeps the page and the clock', async () => {
    const h = harness({ list: [page(), { error_code: 3, error_reason: '服务繁忙' }] });
    await h.session.open(ROUTE);
    h.session.setCurrent(9);
    await h.session.next();
    expect(h.calls.toasts).toEqual(['服务繁忙']);
    expect([currentIndex(h), h.session.state.is_get_question]).toEqual([9, false]);
    await vi.advanceTimersByTimeAsync(1000);
    expect(h.screen.countdownTime).toBe('01:02:04');
  });
});

describe('the countdown', () => {
  it('starts from the reply, restarts from every later reply and runs once', async () => {
    const h = harness({ list: [page(), page({ from: 10, remaining_time_exam: 100 }), page({ from: 20, remaining_time_exam: undefined })] });
    await h.session.open(ROUTE);
    expect(h.screen.countdownTime).toBe('01:02:05');
    await vi.advanceTimersByTimeAsync(1000);
    expect(h.screen.countdownTime).toBe('01:02:04');

    h.session.setCurrent(9);
    await h.session.next();
    expect(h.screen.countdownTime).toBe('00:01:40');
    expect(vi.getTimerCount()).toBe(1);

    h.session.setCurrent(19);
    await h.session.next();
    await vi.advanceTimersByTimeAsync(1000);
    expect(h.screen.countdownTime).toBe('00:01:39');
  });

  it('at zero shows 00:00:00 and the paper stays open: answering and handing in still work', async () => {
    const h = harness({ list: [page({ remaining_time_exam: 1 })] });
    await h.session.open(ROUTE);
    await vi.advanceTimersByTimeAsync(5000);
    expect(h.screen.countdownTime).toBe('00:00:00');
    expect(vi.getTimerCount()).toBe(0);
    h.session.checkAnswer('A');
    expect(h.calls.queued).toHaveLength(1);
    await h.session.handIn();
    expect(h.calls.navigations).toHaveLength(1);
  });

  it('leaving stops the clock and sends nothing', async () => {
    const h = harness();
    await h.session.open(ROUTE);
    h.session.checkAnswer('B');
    h.session.unload();
    await vi.advanceTimersByTimeAsync(5000);
    expect(vi.getTimerCount()).toBe(0);
    expect(h.calls.requests.map((r) => r.path)).toEqual(['questions/list']);
    expect(currentIndex(h)).toBe(0);
  });
});

describe('answering without verdicts', () => {
  it.each([['a right', 'B'], ['a wrong', 'A']])('%s answer turns blue and moves on 300 ms later', async (_, letter) => {
    const h = harness();
    await h.session.open(ROUTE);
    h.session.checkAnswer(letter);
    const answered = h.session.state.questions_data.chapter_questions[0];
    expect(optionStateClass(answered, letter, EXAM_VIEW)).toBe('active');
    expect(optionStateClass(answered, 'B', EXAM_VIEW)).toBe(letter === 'B' ? 'active' : '');
    await vi.advanceTimersByTimeAsync(299);
    expect(currentIndex(h)).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(currentIndex(h)).toBe(1);
  });

  it('a move by the user cancels the pending auto-next; auto-next off never moves', async () => {
    const h = harness();
    await h.session.open(ROUTE);
    h.session.setCurrent(3);
    h.session.checkAnswer('A');
    await h.session.prev();
    await vi.advanceTimersByTimeAsync(1000);
    expect(currentIndex(h)).toBe(2);

    const off = harness({ settings: { auto_next: false } });
    await off.session.open(ROUTE);
    off.session.checkAnswer('A');
    await vi.advanceTimersByTimeAsync(1000);
    expect(currentIndex(off)).toBe(0);
  });

  it('an answered question refuses taps and a second confirm; a multiple choice toggles and needs a choice', async () => {
    const multi = (index) => question(index, { style_type: 'XTEST', answer: 'AB' });
    const h = harness({ list: [page({ make: multi })], settings: { auto_next: false } });
    await h.session.open(ROUTE);
    h.session.answerQuestion();
    h.session.checkAnswer('C');
    h.session.checkAnswer('A');
    h.session.checkAnswer('C');
    expect(h.session.state.questions_current.select_user_answer).toBe('A');
    h.session.answerQuestion();
    h.session.checkAnswer('B');
    h.session.answerQuestion();
    expect(h.calls.toasts).toEqual(['请先作答', '本题已答，不可更改答案', '本题已答，不可重复提交']);
    expect(h.calls.queued.map((q) => q.answer)).toEqual(['A']);
  });

  it('a matching group answers its slots joined once every sub-item is chosen', async () => {
    const matching = (index) => question(index, { style_type: 'BTEST', answer: 'A,C', test_items: [{}, {}] });
    const h = harness({ list: [page({ make: matching })] });
    await h.session.open(ROUTE);
    h.session.checkAnswer('C', { testIndex: 1 });
    h.session.checkAnswer('A', { testIndex: 0 });
    h.session.answerQuestion();
    expect(h.calls.queued.map((q) => q.answer)).toEqual(['A,C']);
  });

  it('a text answer stops at 500 characters and cannot be changed once answered', async () => {
    const text = (index) => question(index, { style_type: 'JDTEST', answer: '', selected_items: [] });
    const h = harness({ list: [page({ make: text })] });
    await h.session.open(ROUTE);
    expect(h.session.inputAnswer('字'.repeat(499))).toBe(true);
    expect(h.session.inputAnswer('字'.repeat(600))).toBe(false);
    expect(h.session.state.questions_current.select_user_answer).toHaveLength(500);
    h.session.answerQuestion();
    expect(h.calls.queued[0].answer).toHaveLength(500);
    expect(h.session.inputAnswer('改', 'q0')).toBe(false);
    expect(h.session.findQuestion('q0').user_answer).toHaveLength(500);
  });
});

describe('handing in', () => {
  it('past the last question asks with the count; cancel keeps the paper and the next move asks again; 交卷 hands in', async () => {
    const h = harness({ list: [page({ from: 20 })], confirmAnswers: [false, true] });
    await h.session.open(ROUTE);
    h.session.setCurrent(9);
    await h.session.next();
    expect(h.calls.confirms).toEqual([{ title: '温馨提示', message: '有3道题没做，确定交卷吗？', cancelText: '取消', confirmText: '交卷' }]);
    expect(h.requestsTo(HAND_IN)).toEqual([]);

    await h.session.next();
    expect(h.calls.confirms).toHaveLength(2);
    expect(h.requestsTo(CHECK)[1]).toEqual({ ...ROUTE, is_paging: 1, param_data: 'tok20' });
    expect(h.requestsTo(HAND_IN)).toEqual([{ ...ROUTE, is_paging: 1, param_data: 'tok20' }]);
    expect(h.calls.navigations).toEqual([['app://simulated_examination_paper/complete_result?examination_paper_id=9101', { replace: true }]]);
  });

  it('a failed check asks nothing; a hand-in without url shows its reason; a failed hand-in shows nothing', async () => {
    const checks = [{ error_code: 1, error_reason: '网络繁忙' }, { error_code: 0, not_done_num: 0 }, { error_code: 0, not_done_num: 0 }];
    const handIns = [{ error_code: 0, error_reason: '试卷已提交' }, { error_code: 2, error_reason: '交卷失败' }];
    const h = harness({
      list: [page({ from: 20 })],
      confirmAnswers: [true, true],
      replies: { [CHECK]: () => checks.shift(), [HAND_IN]: () => handIns.shift() },
    });
    await h.session.open(ROUTE);
    h.session.setCurrent(9);
    await h.session.next();
    expect(h.calls.confirms).toEqual([]);
    await h.session.next();
    await h.session.next();
    expect(h.calls.confirms.map((c) => c.message)).toEqual(['有0道题没做，确定交卷吗？', '有0道题没做，确定交卷吗？']);
    expect(h.calls.toasts).toEqual(['试卷已提交']);
    expect(h.calls.navigations).toEqual([]);
  });

  it.each([
    ['the card', (h) => h.session.handIn()],
    ['the end of the paper', async (h) => { h.session.setCurrent(9); await h.session.next(); }],
  ])('from %s the queued answers go first; unsent, the user is told and nothing is handed in', async (_, handIn) => {
    const h = harness({ list: [page({ from: 20 })], confirmAnswers: [true, true], flushes: [{ delivered: false, ms: 300 }] });
    await h.session.open(ROUTE);
    h.calls.loading.length = 0;
    const pressed = handIn(h);
    await vi.advanceTimersByTimeAsync(300);
    await pressed;
    expect(h.requestsTo(HAND_IN)).toEqual([]);
    expect(h.requestsTo(CHECK)).toEqual([]);
    expect(h.calls.alerts).toEqual([{ title: '温馨提示', message: '还有答案未能提交到服务器，请检查网络后再交卷' }]);
    expect(h.calls.loading).toEqual([]);

    const again = handIn(h);
    await vi.advanceTimersByTimeAsync(0);
    await again;
    expect(h.requestsTo(HAND_IN)).toHaveLength(1);
    const order = h.calls.requests.map((r) => r.path).filter((path) => [CHECK, HAND_IN, 'flush'].includes(path));
    expect(order.slice(1)).toEqual(order.includes(CHECK) ? ['flush', CHECK, 'flush', HAND_IN] : ['flush', HAND_IN]);
    expect(h.calls.navigations).toHaveLength(1);
  });

  it('sending the queued answers shows the indicator only when it takes more than a moment', async () => {
    const h = harness({ flushes: [{ ms: 2000 }] });
    await h.session.open(ROUTE);
    h.calls.loading.length = 0;
    const pressed = h.session.handIn();
    await vi.advanceTimersByTimeAsync(399);
    expect(h.calls.loading).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(h.calls.loading).toEqual([['show', '正在提交答案...', true]]);
    expect(h.requestsTo(HAND_IN)).toEqual([]);
    await vi.advanceTimersByTimeAsync(1600);
    await pressed;
    expect(h.calls.loading).toEqual([['show', '正在提交答案...', true], ['hide']]);
    expect(h.requestsTo(HAND_IN)).toHaveLength(1);
  });

  it('the card hands in at once, without the check', async () => {
    const h = harness();
    await h.session.open(ROUTE);
    await h.session.handIn();
    expect(h.requestsTo(CHECK)).toEqual([]);
    expect(h.calls.navigations).toHaveLength(1);
  });

  it.each([
    ['a later page', { from: 0 }, 'load'],
    ['the last page', { from: 20 }, 'check'],
  ])('a swipe that rests again on the last loaded question of %s goes on', async (_, fields, expected) => {
    const h = harness({ list: [page(fields), page({ from: 10 })] });
    await h.session.open(ROUTE);
    await h.session.swipeSettled(9, true);
    expect(h.calls.requests).toHaveLength(1);
    await h.session.swipeSettled(9, true);
    const sent = h.calls.requests.slice(1).map((r) => r.path).filter((path) => path !== 'flush');
    expect(sent).toEqual([expected === 'load' ? 'questions/list' : CHECK]);
    await h.session.swipeSettled(3, false);
    expect(h.session.state.current_index).toBe(expected === 'load' ? 10 : 9);
  });
});

describe('redo, collect and type help', () => {
  it('redo: unanswered refuses; a text question sends answer_status -1; success clears, failure tells why', async () => {
    const text = (index) => question(index, { style_type: index === 0 ? 'TKTEST' : 'ATEST', answer: index === 0 ? '' : 'B' });
    const resets = [{ error_code: 0 }, { error_code: 1, error_reason: '考试已结束' }, { error_code: 1 }];
    const h = harness({ list: [page({ make: text })], settings: { auto_next: false }, replies: { 'questions/reset_single_question': () => resets.shift() } });
    await h.session.open(ROUTE);
    await h.session.resetSingleQuestion();
    h.session.inputAnswer('青霉素');
    h.session.answerQuestion();
    await h.session.resetSingleQuestion();
    expect(h.requestsTo('questions/reset_single_question')[0]).toMatchObject({ chapter_question_id: 'q0', answer_status: -1, is_paging: 1 });
    expect(h.session.findQuestion('q0').user_answer).toBe('');
    expect(h.calls.withdrawn).toEqual(['q0']);
    h.session.checkAnswer('A', { questionId: 'q1' });
    await h.session.resetSingleQuestion('q1');
    await h.session.resetSingleQuestion('q1');
    expect(h.requestsTo('questions/reset_single_question')[1]).not.toHaveProperty('answer_status');
    expect(h.calls.toasts).toEqual(['本题未作答，无需重做', '本题已重做', '考试已结束', '重做失败']);
  });

  it('collect shows the masked loading indicator while it runs and keeps the label', async () => {
    const h = harness();
    await h.session.open(ROUTE);
    h.calls.loading.length = 0;
    await h.session.toggleCollect();
    expect(h.calls.loading).toEqual([['show', '加载中...', true], ['hide']]);
    expect(h.requestsTo('collect_questions/collect')).toEqual([{ chapter_question_id: 'q0', is_add: 1, examination_paper_id: 9101, param_data: 'tok0' }]);
    expect(h.session.state.questions_current.is_collect).toBe(1);
  });

  it('type help opens the alert with the type\'s explanation', async () => {
    const h = harness({ replies: { 'chapter_questions/style_explains': () => ({ error_code: 0, style_explains: '五个备选项中只有一个最符合题意' }) } });
    await h.session.open(ROUTE);
    await h.session.questionTypeDescription();
    expect(h.calls.alerts).toEqual([{ title: '题型说明', message: '五个备选项中只有一个最符合题意' }]);
  });
});
