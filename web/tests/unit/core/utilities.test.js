// @vitest-environment jsdom
import { describe, it, expect, beforeEach, afterEach, vi } from 'vitest';

vi.mock('@/runtime', () => import('./fake_runtime.js'));

const runtime = await import('@/runtime');
const { parseUrl, buildUrl, setImageUrl } = await import('../../../core/url.js');
const { normalizePageRouteOptions } = await import('../../../core/route_options.js');
const { addClassToImgTags } = await import('../../../core/rich_html.js');
const { sanitizeRichHtml } = await import('../../../core/sanitize.js');
const { updateShareId, getStoredChannel, getStoredShareHistoryId } = await import('../../../core/share_attribution.js');
const { openExternalUrl } = await import('../../../core/external_link.js');
const { showLoginPrompt, LOGIN_PROMPT_LONG_TEXT, LOGIN_PROMPT_SHORT_TEXT } = await import('../../../core/login_prompt.js');
const util = (await import('../../../core/utils.js')).default;
const tools = (await import('../../../core/tools.js')).default;

const flush = () => new Promise((resolve) => { setTimeout(resolve, 0); });

beforeEach(() => {
  vi.clearAllMocks();
  localStorage.clear();
  vi.spyOn(console, 'log').mockImplementation(() => {});
});

afterEach(() => {
  delete window.__TVR_INTERNALS__;
  vi.restoreAllMocks();
});

describe('parseUrl and buildUrl', () => {
  it.each([
    ['/p/index', { path: '/p/index', params: {} }],
    ['/p?a=1&b=%20x&c', { path: '/p', params: { a: '1', b: ' x', c: undefined } }],
    ['/p?a=1=2&b=', { path: '/p', params: { a: '1=2', b: '' } }],
    ['/p?a=1?b=2&c=3', { path: '/p', params: { a: '1' } }],
    ['/p?a=1&a=2', { path: '/p', params: { a: '2' } }],
    ['/p?t=%E4%BD%A0&bad=%E4%ZZ', { path: '/p', params: { t: '你', bad: '%E4%ZZ' } }],
  ])('parseUrl(%j) decodes', (address, expected) => {
    expect(parseUrl(address)).toEqual(expected);
  });

  it.each([
    ['/p', {}, '/p'],
    ['/p', { a: 1, b: 'x y', c: 'a&b=c#d?e', d: undefined }, '/p?a=1&b=x%20y&c=a%26b%3Dc%23d%3Fe&d='],
  ])('buildUrl(%j, %j) encodes', (path, params, expected) => {
    expect(buildUrl(path, params)).toBe(expected);
  });

  it.each(['a&b=c', 'x==', 'p#1', 'q?r', '100%', '你 好+'])('a value %j comes back whole', (value) => {
    expect(parseUrl(buildUrl('/p', { v: value, w: 1 })).params).toEqual({ v: value, w: '1' });
  });
});

describe('normalizePageRouteOptions', () => {
  it.each([
    ['5,5', '5'],
    [' 5 , 5 ,', '5'],
    ['5,6', '5,6'],
    ['[1,2]', '[1,2]'],
    [' {"a":1,"b":2}', ' {"a":1,"b":2}'],
    ['5,', '5,'],
    ['plain', 'plain'],
    [['7'], '7'],
    [['7', ' 7 '], '7'],
    [['7', '8'], ['7', '8']],
    [[' ', '7'], [' ', '7']],
    [undefined, undefined],
    [3, 3],
  ])('%j becomes %j', (value, expected) => {
    expect(normalizePageRouteOptions({ v: value })).toEqual({ v: expected });
  });

  it('returns a new map and leaves the query alone', () => {
    const query = { a: '1,1' };
    expect(normalizePageRouteOptions(query)).not.toBe(query);
    expect(query.a).toBe('1,1');
  });
});

describe('setImageUrl', () => {
  it.each([
    ['  ', ''],
    ['/a.png', 'https://api.tavrin.app/a.png'],
    ['./img/a.png', 'https://api.tavrin.app/img/a.png'],
    ['img/a.png', 'https://api.tavrin.app/img/a.png'],
    ['//cdn/x.png', 'https://cdn/x.png'],
    ['http://x/y.png', 'https://x/y.png'],
    ['https://x/y.png', 'https://x/y.png'],
    ['data:image/png;base64,AAA', 'data:image/png;base64,AAA'],
    ['BLOB:abc', 'BLOB:abc'],
    ['wxfile://tmp/a', 'wxfile://tmp/a'],
    ['tvr://localhost/static/a.png', 'tvr://localhost/static/a.png'],
  ])('%j gives %j', (address, expected) => {
    expect(setImageUrl(address)).toBe(expected);
  });
});

describe('rich HTML', () => {
  it.each([
    ['<img src="a.png">', '<img src="a.png" class="rich-img">'],
    ['<IMG src="a.png"/>', '<IMG src="a.png" class="rich-img" />'],
    ['<img src="a.png" />', '<img src="a.png" class="rich-img" />'],
    ['<img class="pic" src="a">', '<img class="pic rich-img" src="a">'],
    ["<img class='pic' src='a'>", "<img class=\"pic rich-img\" src='a'>"],
    ['<p>x</p><img src=a><img src=b>', '<p>x</p><img src=a class="rich-img"><img src=b class="rich-img">'],
    ['<imgx src="a">', '<imgx src="a">'],
  ])('addClassToImgTags(%j)', (html, expected) => {
    expect(addClassToImgTags(html)).toBe(expected);
  });

  it('takes another class name', () => {
    expect(addClassToImgTags('<img src="a">', 'pic')).toBe('<img src="a" class="pic">');
  });

  it.each([
    ['<p>ok<script>alert(1)</script></p>', '<p>ok</p>'],
    ['<img src="x" onerror="alert(1)" class="rich-img">', '<img src="x" class="rich-img">'],
    ['<a href="javascript:alert(1)">x</a>', '<a>x</a>'],
    ['<style>body{display:none}</style><b>b</b>', '<b>b</b>'],
    ['<iframe src="https://evil.test"></iframe>t', 't'],
    ['<span style="color:red">红</span><br/>', '<span style="color:red">红</span><br>'],
    [null, ''],
  ])('sanitizeRichHtml(%j)', (html, expected) => {
    expect(sanitizeRichHtml(html)).toBe(expected);
  });
});

describe('share attribution', () => {
  it('keeps non-blank fr and share_history_id and ignores the rest', () => {
    updateShareId({ fr: 'chan', share_history_id: '  ' });
    expect([getStoredChannel(), getStoredShareHistoryId()]).toEqual(['chan', '']);
    updateShareId({ fr: 5, share_history_id: 'sh9' });
    expect([getStoredChannel(), getStoredShareHistoryId()]).toEqual(['chan', 'sh9']);
    expect(console.log).toHaveBeenCalledWith('获得到fr', 'chan');
    expect(console.log).toHaveBeenCalledWith('获得到share_history_id', 'sh9');
  });

  it('reads numeric attribution stored as plain text', () => {
    localStorage.setItem('fr0', '42');
    localStorage.setItem('share_history_id0', '7');
    expect([getStoredChannel(), getStoredShareHistoryId()]).toEqual(['42', '7']);
  });

  it('ignores a failing store and a missing query', () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => { throw new Error('quota exceeded'); });
    expect(() => updateShareId({ fr: 'chan' })).not.toThrow();
    expect(() => updateShareId(undefined)).not.toThrow();
    expect(getStoredChannel()).toBe('');
  });
});

describe('toasts and dialogs', () => {
  it('the utility toast lasts 0.5 s and blocks touches', () => {
    util.showToast('已保存');
    expect(runtime.showToast).toHaveBeenCalledWith({ title: '已保存', icon: 'none', duration: 500, mask: true });
  });

  it('showModal uses the default buttons and colours', () => {
    util.showModal('标题', '内容');
    expect(runtime.showModal).toHaveBeenCalledWith({
      title: '标题', content: '内容', showCancel: true, confirmText: '确定', cancelText: '取消', cancelColor: '#000000', confirmColor: '#3CC51F',
    });
  });

  it.each([[{ confirm: true }, true], [{ confirm: false, cancel: true }, false]])('showModalCb reports %j as %j', async (answer, expected) => {
    runtime.showModal.mockResolvedValueOnce(answer);
    const callback = vi.fn();
    util.showModalCb('t', 'c', true, '好', '不', undefined, undefined, callback);
    await flush();
    expect(callback).toHaveBeenCalledWith(expected);
  });

  it.each([
    [undefined, LOGIN_PROMPT_LONG_TEXT],
    [LOGIN_PROMPT_SHORT_TEXT, LOGIN_PROMPT_SHORT_TEXT],
  ])('the login prompt with %j asks to log in and confirming goes to login without a target', async (text, shown) => {
    showLoginPrompt(text);
    expect(runtime.showModal).toHaveBeenCalledWith(expect.objectContaining({
      title: '需要登录才能使用', content: shown, confirmText: '立即登录', cancelText: '取消', showCancel: true,
    }));
    await flush();
    expect(runtime.reLaunch).toHaveBeenCalledWith({ url: '/pages/login/index?url=%2Fpages%2Fhome%2Findex' });
  });

  it('formatTime pads everything but the year', () => {
    expect(util.formatTime(new Date(2026, 0, 5, 7, 8, 9))).toBe('2026/01/05 07:08:09');
  });
});

describe('external links', () => {
  it('inside the shell asks the shell to open the trimmed address and supplies its own true', async () => {
    const invoke = vi.fn(() => Promise.resolve(null));
    window.__TVR_INTERNALS__ = { invoke };
    await expect(openExternalUrl('  https://dl.tavrin.app/mac  ')).resolves.toBe(true);
    expect(invoke).toHaveBeenCalledWith('open_external_url', { url: 'https://dl.tavrin.app/mac' });
  });

  it('passes the shell\'s refusal on to the caller', async () => {
    window.__TVR_INTERNALS__ = { invoke: () => Promise.reject('only http and https urls can be opened') };
    await expect(openExternalUrl('ftp://x')).rejects.toBe('only http and https urls can be opened');
  });

  it('an empty address does nothing', async () => {
    const invoke = vi.fn();
    window.__TVR_INTERNALS__ = { invoke };
    await expect(openExternalUrl('  ')).resolves.toBe(false);
    expect(invoke).not.toHaveBeenCalled();
  });

  it('outside the shell opens a new window without a handle back to us', async () => {
    const opened = { opener: window };
    vi.spyOn(window, 'open').mockReturnValue(opened);
    await expect(openExternalUrl('https://x.test/a')).resolves.toBe(true);
    expect(window.open).toHaveBeenCalledWith('https://x.test/a', '_blank');
    expect(opened.opener).toBeNull();
  });

  it('outside the shell refuses addresses that are not web addresses', async () => {
    vi.spyOn(window, 'open');
    await expect(openExternalUrl('javascript:alert(1)')).resolves.toBe(false);
    expect(window.open).not.toHaveBeenCalled();
  });
});

describe('template helpers', () => {
  it.each([
    ['3', '4', '75.00'],
    [1, 3, '33.33'],
    ['x', 2, '0.00'],
    [2, 0, '0.00'],
    [2, '', '0.00'],
  ])('divTwo(%j, %j) = %j', (a, b, expected) => {
    expect(tools.divTwo(a, b)).toBe(expected);
  });

  it.each([[{ status: 1 }, 'right'], [{ status: '-1' }, 'no-answer'], [{ status: 0 }, 'wrong'], [{}, 'wrong']])(
    'card_style(%j) = %s', (entry, expected) => {
      expect(tools.card_style(entry)).toBe(expected);
    },
  );

  it.each([
    ['材料', '题干', 0, '材料<br/><br/>1、题干'],
    ['', '题干', 4, '5、题干'],
  ])('frontTitle(%j, %j, %j)', (prefix, title, index, expected) => {
    expect(tools.frontTitle(prefix, title, index)).toBe(expected);
  });

  it.each([
    [[800, 120, 2], 800 - 60 - 250],
    [[true, 800, 120, 2], 800 - 60 - 250],
    [[false, 800, 120, 2], 800 - 60 - 170],
  ])('pageHeight(%j)', (args, expected) => {
    expect(tools.pageHeight(...args)).toBe(expected);
  });

  it.each([['42分', 42], [' 7.9', 7], ['-3', -3], ['分', 0]])('stringToInt(%j) = %j', (text, expected) => {
    expect(tools.stringToInt(text)).toBe(expected);
  });
});
