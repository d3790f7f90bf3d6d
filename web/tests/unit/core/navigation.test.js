// @vitest-environment jsdom
import { describe, it, expect, beforeEach, vi } from 'vitest';

vi.mock('@/runtime', () => import('./fake_runtime.js'));

const runtime = await import('@/runtime');
const { setDeviceSid } = await import('../../../core/device.js');
const nav = await import('../../../core/navigation.js');

const BASE = 'https://api.tavrin.app';
const flush = () => new Promise((resolve) => { setTimeout(resolve, 0); });

beforeEach(() => {
  vi.clearAllMocks();
  localStorage.clear();
  vi.spyOn(console, 'log').mockImplementation(() => {});
});

describe('mapAppSchemeToRoute', () => {
  it.each([
    ['', ''],
    ['app://user_questions/wrong_collect?type=2', '/pages/error_question/index?type=2'],
    ['app://home', '/pages/home/index'],
    ['app://users/logout', '/pages/login/index'],
    ['app://questions/list?x=1', '/pages/training_question/index?x=1'],
    ['app://simulated_examination/index?', '/pages/simulated_exam_start/index'],
    ['app://back', 'app://back'],
    ['app://back?x=1', 'app://back'],
    ['app://pages/notes/index?a=1', '/pages/notes/index?a=1'],
    ['app:///pages/notes/index?a=1', '/pages/notes/index?a=1'],
    ['app://courses/detail?course_id=5', 'app://courses/detail?course_id=5'],
    ['/pages/notes/index', '/pages/notes/index'],
    ['https://x.test/a', 'https://x.test/a'],
    // names every object inherits are no links of the table
    ['toString', 'toString'],
    ['constructor?x=1', 'constructor?x=1'],
    ['__proto__', '__proto__'],
  ])('%j maps to %j', (link, route) => {
    expect(nav.mapAppSchemeToRoute(link)).toBe(route);
  });
});

describe('navigateByUrl with a session', () => {
  beforeEach(() => setDeviceSid('d42'));

  const webview = (address) => `/pages/webview/index?url=${encodeURIComponent(address)}`;

  it.each([
    ['app://user_questions/wrong_collect?type=2', 'navigateTo', '/pages/error_question/index?type=2'],
    ['/pages/notes/index?a=1&b=2&a=3', 'navigateTo', '/pages/notes/index?a=3&b=2'],
    ['/pages/notes/index?&&a&a=2&', 'navigateTo', '/pages/notes/index?a=2'],
    ['/pages/notes/index?&', 'navigateTo', '/pages/notes/index'],
    // question-list rewrite: exam mode first, then the explanation methods
    ['app://questions/list?exam_mode=3&x=1', 'navigateTo', '/pages/questions_simulated/index?exam_mode=3&x=1'],
    ['app://questions/list?exam_mode=3&method=desktop_examination_questions', 'navigateTo', '/pages/questions_simulated/index?exam_mode=3&method=desktop_examination_questions'],
    ['app://questions/list?exam_mode=5', 'navigateTo', '/pages/questions_explain/index?exam_mode=5'],
    ['app://questions/list?method=desktop_examination_questions', 'navigateTo', '/pages/questions_explain/index?method=desktop_examination_questions'],
    ['app://questions/list?method=simulated_examination_questions&type=2', 'navigateTo', '/pages/questions_explain/index?method=simulated_examination_questions&type=2'],
    ['app://questions/list?method=desktop_examination_questions&type=5', 'navigateTo', '/pages/training_question/index?method=desktop_examination_questions&type=5'],
    ['app://questions/list?method=desktop_examination_questions&chapter_question_id_list=1,2', 'navigateTo', '/pages/training_question/index?method=desktop_examination_questions&chapter_question_id_list=1,2'],
    ['app://questions/list?method=desktop_examination_questions&chapter_question_id_list=', 'navigateTo', '/pages/questions_explain/index?method=desktop_examination_questions&chapter_question_id_list='],
    ['app://questions/list?method=other', 'navigateTo', '/pages/training_question/index?method=other'],
    // any link that begins with the question-list link is rewritten
    ['app://questions/list_v2?exam_mode=5', 'navigateTo', '/pages/questions_explain/index?exam_mode=5'],
    ['app://questions/list/?method=other', 'navigateTo', '/pages/training_question/index?method=other'],
    ['/pages/training_question/index?exam_mode=3', 'navigateTo', '/pages/training_question/index?exam_mode=3'],
    // web pages of the backend site open in the web-page screen with the session
    ['/touch/complaint_suggestions?code=x', 'navigateTo', webview(`${BASE}/touch/complaint_suggestions?code=x&sid=d42`)],
    ['url:///touch/abc', 'navigateTo', webview(`${BASE}/touch/abc?sid=d42`)],
    ['urls:///touch/abc?a=1', 'navigateTo', webview(`${BASE}/touch/abc?a=1&sid=d42`)],
    [`${BASE}/touch/x`, 'navigateTo', webview(`${BASE}/touch/x?sid=d42`)],
    ['http://api.tavrin.app/touch/x', 'navigateTo', webview('http://api.tavrin.app/touch/x?sid=d42')],
    ['https://elsewhere.test/touch/x', 'navigateTo', 'https://elsewhere.test/touch/x'],
    // unknown app links reach the router unchanged and fail there
    ['app://courses/detail?course_id=5', 'navigateTo', 'app://courses/detail?course_id=5'],
    ['constructor', 'navigateTo', 'constructor'],
  ])('%s → %s %s', async (link, operation, url) => {
    nav.navigateByUrl(link);
    expect(runtime[operation]).toHaveBeenCalledWith({ url });
  });

  it.each([
    ['app://home?tab=1', '/pages/home/index'],
    ['app://users/person', '/pages/mine/index'],
    ['/pages/mine/index?x=1', '/pages/mine/index'],
  ])('%s switches to the tab %s and drops the query', async (link, path) => {
    nav.navigateByUrl(link, { replace: true });
    expect(runtime.switchTab).toHaveBeenCalledWith({ url: path });
    expect(runtime.redirectTo).not.toHaveBeenCalled();
    await flush();
    expect(console.log).toHaveBeenCalledWith(`切换Tab成功：${path}`);
  });

  it('the success line of a web page masks the session id in its address', async () => {
    nav.navigateByUrl('/touch/complaint_suggestions?code=x');
    await flush();
    const line = console.log.mock.calls.map(([text]) => text).find((text) => String(text).startsWith('跳转成功：'));
    expect(line).toBe(`跳转成功：/pages/webview/index?url=${encodeURIComponent(`${BASE}/touch/complaint_suggestions?code=x&sid=`)}***`);
  });

  it('replace opens the target in place of the current page and logs the success', async () => {
    nav.navigateByUrl('/pages/notes/index', { replace: true });
    expect(runtime.redirectTo).toHaveBeenCalledWith({ url: '/pages/notes/index' });
    await flush();
    expect(console.log).toHaveBeenCalledWith('跳转成功：/pages/notes/index');
  });

  // Only a screen that does not exist is worth telling the user about; other refusals are logged.
  it.each([
    ['navigateTo', 'app://courses/detail?course_id=5', 'page "app://courses/detail" is not found', '跳转失败', true],
    ['navigateTo', '/pages/notes/index', 'page "/pages/notes/index" is already being opened', '跳转失败', false],
    ['switchTab', 'app://home', 'page "/pages/home/index" is not found', '切换Tab失败', false],
  ])('a refused %s of %s (%s) logs its failure', async (operation, link, cause, line, toasts) => {
    const refusal = { errMsg: `${operation}:fail ${cause}` };
    runtime[operation].mockRejectedValueOnce(refusal);
    nav.navigateByUrl(link);
    await flush();
    expect(console.log).toHaveBeenCalledWith(line, refusal);
    if (toasts) expect(runtime.showToast).toHaveBeenCalledWith({ title: '暂未开放', icon: 'none', duration: 500, mask: true });
    else expect(runtime.showToast).not.toHaveBeenCalled();
  });
});

describe('navigateByUrl without a session', () => {
  it.each(['app://back', 'app://back?x=1', 'app://backwards'])('%s goes back one page even when guarded', (link) => {
    nav.navigateByUrl(link, { requireLogin: true });
    expect(runtime.navigateBack).toHaveBeenCalledWith({ delta: 1 });
    expect(runtime.reLaunch).not.toHaveBeenCalled();
  });

  it.each([
    ['/pages/notes/index', {}, '/pages/notes/index'],
    ['app://user_notes/list?a=1', { requireLogin: 'auto' }, '/pages/notes/index?a=1'],
    ['/pages/notes/index', { redirectUrl: '/pages/mine/index' }, '/pages/mine/index'],
    ['/pages/notes/index', { requireLogin: 'on' }, '/pages/notes/index'],
  ])('guarded %s %j relaunches login with the target %s', (link, options, target) => {
    nav.navigateByUrl(link, options);
    expect(runtime.reLaunch).toHaveBeenCalledWith({ url: `/pages/login/index?url=${encodeURIComponent(target)}` });
    expect(runtime.navigateTo).not.toHaveBeenCalled();
  });

  it.each([[false], ['off']])('requireLogin %j opens the page', (requireLogin) => {
    nav.navigateByUrl('/pages/notes/index', { requireLogin });
    expect(runtime.navigateTo).toHaveBeenCalledWith({ url: '/pages/notes/index' });
  });

  it('a guest session passes the guard', () => {
    setDeviceSid('d1');
    nav.navigateByUrl('/pages/notes/index');
    expect(runtime.navigateTo).toHaveBeenCalled();
  });

  it.each([[undefined], [''], [42], [{}]])('ignores a link that is not non-empty text: %j', (link) => {
    nav.navigateByUrl(link);
    for (const op of ['navigateTo', 'redirectTo', 'reLaunch', 'switchTab', 'navigateBack']) expect(runtime[op]).not.toHaveBeenCalled();
  });
});

describe('login and tab helpers', () => {
  it.each([
    ['', '/pages/login/index?url=%2Fpages%2Fhome%2Findex'],
    ['   ', '/pages/login/index?url=%2Fpages%2Fhome%2Findex'],
    [' /pages/notes/index?a=1&b=2 ', '/pages/login/index?url=%2Fpages%2Fnotes%2Findex%3Fa%3D1%26b%3D2'],
  ])('getLoginUrl(%j)', (target, url) => {
    expect(nav.getLoginUrl(target)).toBe(url);
  });

  it('goLogin relaunches; goHomeTab and goMineTab switch tabs', () => {
    nav.goLogin();
    nav.goHomeTab();
    nav.goMineTab();
    expect(runtime.reLaunch).toHaveBeenCalledWith({ url: '/pages/login/index?url=%2Fpages%2Fhome%2Findex' });
    expect(runtime.switchTab.mock.calls).toEqual([[{ url: '/pages/home/index' }], [{ url: '/pages/mine/index' }]]);
  });
});
