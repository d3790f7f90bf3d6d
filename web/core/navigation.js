// Every link between screens goes through navigateByUrl: backend app:// links, routes and web pages.
import { navigateTo, redirectTo, reLaunch, switchTab, navigateBack } from '@/runtime';
import config from './config';
import { getDeviceSid } from './device';
import { maskSessionIds } from './log_mask';
import { showToast } from './toast';
import { parseUrl, dedupeQuery } from './url';

export const ROUTES = Object.freeze({
  START: '/pages/start/index',
  HOME: '/pages/home/index',
  MINE: '/pages/mine/index',
  LOGIN: '/pages/login/index',
  MINE_PROFILE: '/pages/mine/profile/index',
  MINE_SETTINGS: '/pages/mine/settings/index',
  SELECT_EXAM: '/pages/category/index',
  LIBRARY: '/pages/exam_menu/index',
  RECORD: '/pages/error_question/index',
  NOTES: '/pages/notes/index',
});

export const TAB_ROUTES = Object.freeze([ROUTES.HOME, ROUTES.MINE]);
export const WEBVIEW_ROUTE = '/pages/webview/index';

export const urlMap = Object.freeze({
  'app://home': '/pages/home/index',
  'app://home/exam_menu': '/pages/exam_menu/index',
  'app://users/person': '/pages/mine/index',
  'app://users/login': '/pages/login/index',
  'app://users/logout': '/pages/login/index',
  'app://users/multiple_account_login': '/pages/multiple_account/index',
  'app://categories/menu': '/pages/category/index',
  'app://examinations/index': '/pages/category/index',
  'app://user_questions/wrong_collect': '/pages/error_question/index',
  'app://courses/old_exam': '/pages/course_paper_list/index',
  'app://courses/list': '/pages/course_list/index',
  'app://chapter_menus/index': '/pages/chapter_menu_list/index',
  'app://year_menus/list_old_exam': '/pages/chapter_menu_paper_list/index',
  'app://questions/list': '/pages/training_question/index',
  'app://questions/daily_exercise_node_result': '/pages/question_result/index',
  'app://questions/daily_exercise_complete_result': '/pages/question_result/index',
  'app://questions/node_result': '/pages/question_result/index',
  'app://questions/complete_result': '/pages/question_result/index',
  'app://questions/point_result': '/pages/question_result/index',
  'app://user_notes/list': '/pages/notes/index',
  'app://simulated_examination_paper/detail': '/pages/simulated_exam_detail/index',
  'app://simulated_examination_paper/complete_result': '/pages/simulated_exam_result/index',
  'app://simulated_examination/index': '/pages/simulated_exam_start/index',
});

const BACK_LINK = 'app://back';
export const NOT_AVAILABLE_TEXT = '暂未开放';
const isMissingScreen = (error) => / is not found$/.test(String(error?.errMsg ?? ''));
const QUESTION_LIST_LINK = 'app://questions/list';
const EXPLAIN_METHODS = ['simulated_examination_questions', 'desktop_examination_questions'];

function splitLink(link) {
  const cut = link.indexOf('?');
  return cut < 0 ? [link, ''] : [link.slice(0, cut), link.slice(cut + 1)];
}

const withQuery = (route, query) => (query ? `${route}?${query}` : route);

// Own entries only: a link such as "toString" must not find what every object inherits.
const routeOfLinkPath = (path) => (Object.hasOwn(urlMap, path) ? urlMap[path] : '');

export function mapAppSchemeToRoute(link) {
  if (!link) return '';
  const [path, query] = splitLink(String(link));
  if (path === BACK_LINK) return BACK_LINK;
  const route = routeOfLinkPath(path);
  if (route) return withQuery(route, query);
  if (path.startsWith('app:///pages/')) return withQuery(path.slice('app://'.length), query);
  if (path.startsWith('app://pages/')) return withQuery(`/${path.slice('app://'.length)}`, query);
  return String(link);
}

export function getLoginUrl(target = '') {
  const trimmed = String(target ?? '').trim();
  return `${ROUTES.LOGIN}?url=${encodeURIComponent(trimmed || ROUTES.HOME)}`;
}

function logRouterFailure(promise, line) {
  return Promise.resolve(promise).catch((error) => console.log(line, error));
}

export function goLogin(target = '') {
  return logRouterFailure(reLaunch({ url: getLoginUrl(target) }), '跳转失败');
}

export function goHomeTab() {
  return logRouterFailure(switchTab({ url: ROUTES.HOME }), '切换Tab失败');
}

export function goMineTab() {
  return logRouterFailure(switchTab({ url: ROUTES.MINE }), '切换Tab失败');
}

function goBack() {
  return logRouterFailure(navigateBack({ delta: 1 }), '跳转失败');
}

// exam_mode decides first; explanation methods go to review unless the link asks for chapter training.
function rewriteQuestionListTarget(target) {
  const [, query] = splitLink(target);
  const { params } = parseUrl(target);
  const examMode = Number.parseInt(params.exam_mode, 10);
  let route = urlMap[QUESTION_LIST_LINK];
  if (examMode === 3) route = '/pages/questions_simulated/index';
  else if (examMode === 5) route = '/pages/questions_explain/index';
  else if (EXPLAIN_METHODS.includes(params.method)
    && Number.parseInt(params.type, 10) !== 5
    && !params.chapter_question_id_list) route = '/pages/questions_explain/index';
  return withQuery(route, query);
}

function webPageAddress(target) {
  const domain = config.root.domain;
  const base = domain.replace(/\/$/, '');
  if (target.startsWith('/touch')) return base + target;
  if (target.startsWith('url://')) return base + target.slice('url://'.length);
  if (target.startsWith('urls://')) return base + target.slice('urls://'.length);
  const plainDomain = domain.replace(/^https:/, 'http:');
  if (target.startsWith(`${domain}touch`) || target.startsWith(`${plainDomain}touch`)) return target;
  return '';
}

function toWebPageRoute(address) {
  const withSid = `${address}${address.includes('?') ? '&' : '?'}sid=${getDeviceSid()}`;
  return `${WEBVIEW_ROUTE}?url=${encodeURIComponent(withSid)}`;
}

// The route a link opens, or an instruction: back, or login first.
function resolveNavigation(link, { requireLogin = 'auto', redirectUrl = '' } = {}) {
  if (link.startsWith(BACK_LINK)) return { action: 'back' };
  const guarded = requireLogin !== false && requireLogin !== 'off';
  let target = mapAppSchemeToRoute(link);
  if (guarded && !getDeviceSid()) return { action: 'login', target: redirectUrl || target };
  if (link.startsWith(QUESTION_LIST_LINK)) target = rewriteQuestionListTarget(target);
  target = dedupeQuery(target);
  const address = webPageAddress(target);
  if (address) target = toWebPageRoute(address);
  return { action: 'open', target };
}

export function navigateByUrl(link, { replace = false, requireLogin = 'auto', redirectUrl = '' } = {}) {
  if (typeof link !== 'string' || !link) return;
  const step = resolveNavigation(link, { requireLogin, redirectUrl });
  if (step.action === 'back') {
    goBack();
    return;
  }
  if (step.action === 'login') {
    goLogin(step.target);
    return;
  }
  const { target } = step;
  const [path] = splitLink(target);
  if (TAB_ROUTES.includes(path)) {
    Promise.resolve(switchTab({ url: path })).then(
      () => console.log(`切换Tab成功：${path}`),
      (error) => console.log('切换Tab失败', error),
    );
    return;
  }
  const open = replace ? redirectTo : navigateTo;
  Promise.resolve(open({ url: target })).then(
    () => console.log(`跳转成功：${maskSessionIds(target)}`),
    (error) => {
      console.log('跳转失败', error);
      // A link to a screen this client does not have: say so, or the tap seems lost.
      if (isMissingScreen(error)) showToast(NOT_AVAILABLE_TEXT);
    },
  );
}
