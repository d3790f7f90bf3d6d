// Every route of the client with its bar, background and scroll settings, in registration order
// (the first is the launch route). A route is registered once its screen file exists.

export const WHITE_BAR = { navigationBarBackgroundColor: '#ffffff', titleColor: '#000000' };

export const ROUTE_TABLE = Object.freeze([
  { path: '/pages/start/index', navigationStyle: 'custom', noBackButton: true },
  { path: '/pages/training_question/index', title: '', ...WHITE_BAR, backgroundColor: '#f8f8f8', enablePullDownRefresh: false, disableScroll: true },
  { path: '/pages/node_result/index' },
  { path: '/pages/home/index', title: '', navigationStyle: 'custom', backgroundColor: '#ffffff', backgroundTextStyle: 'dark', enablePullDownRefresh: false, noBackButton: true },
  { path: '/pages/examination_course/index', title: '每日一练', navigationBarBackgroundColor: '#FFFFFF', titleColor: '#000000' },
  { path: '/pages/category/index', title: '选择考试', ...WHITE_BAR },
  { path: '/pages/webview/index', ...WHITE_BAR },
  { path: '/pages/login/index', navigationStyle: 'custom' },
  { path: '/pages/multiple_account/index', title: '账号选择', ...WHITE_BAR },
  { path: '/pages/exam_menu/index', title: '我的题库', ...WHITE_BAR, enablePullDownRefresh: false },
  { path: '/pages/course_list/index', ...WHITE_BAR, enablePullDownRefresh: false },
  { path: '/pages/chapter_menu_list/index', ...WHITE_BAR, enablePullDownRefresh: false },
  { path: '/pages/chapter_menu_paper_list/index', ...WHITE_BAR, enablePullDownRefresh: false },
  { path: '/pages/mine/index', title: '我的', ...WHITE_BAR, noBackButton: true },
  { path: '/pages/mine/profile/index', title: '编辑资料', ...WHITE_BAR },
  { path: '/pages/mine/settings/index', title: '设置', ...WHITE_BAR },
  { path: '/pages/question_result/index', ...WHITE_BAR, enablePullDownRefresh: false },
  { path: '/pages/error_question/index', ...WHITE_BAR, enablePullDownRefresh: false },
  { path: '/pages/notes/index', ...WHITE_BAR, enablePullDownRefresh: true },
  { path: '/pages/simulated_exam_detail/index', title: '模拟考场', ...WHITE_BAR, backgroundColor: '#f8f8f8' },
  { path: '/pages/simulated_exam_result/index', title: '', ...WHITE_BAR, backgroundColor: '#f8f8f8' },
  { path: '/pages/simulated_exam_start/index', title: '模拟考场', ...WHITE_BAR, enablePullDownRefresh: false },
  { path: '/pages/questions_simulated/index', title: '', ...WHITE_BAR, backgroundColor: '#f3f3f3', enablePullDownRefresh: false, disableScroll: true },
  { path: '/pages/questions_explain/index', title: '', ...WHITE_BAR, backgroundColor: '#f8f8f8', enablePullDownRefresh: false, disableScroll: true },
  { path: '/pages/course_paper_list/index', ...WHITE_BAR, enablePullDownRefresh: true },
].map((route) => Object.freeze({ navigationStyle: 'default', ...route })));

export const globalStyle = Object.freeze({
  navigationBarBackgroundColor: '#000000',
  title: 'Tavrin',
  titleColor: '#ffffff',
  backgroundTextStyle: 'light',
});

export const tabBar = Object.freeze({
  position: 'bottom',
  height: 50,
  backgroundColor: '#ffffff',
  borderStyle: 'black',
  color: '#000000',
  selectedColor: '#3D79F4',
  fontSize: 10,
  iconWidth: 24,
  spacing: 3,
  list: [
    { pagePath: 'pages/home/index', text: '首页', iconPath: '/static/icons/tab-home.png', selectedIconPath: '/static/icons/tab-home-active.png' },
    { pagePath: 'pages/mine/index', text: '我的', iconPath: '/static/icons/tab-mine.png', selectedIconPath: '/static/icons/tab-mine-active.png' },
  ],
});

function screenFileOf(path) {
  return `..${path}.vue`;
}

// screens: map of screen file (relative to this folder) to its lazy loader, as import.meta.glob gives it.
export function buildRoutes(table, screens) {
  return table
    .filter((route) => screens[screenFileOf(route.path)])
    .map((route) => ({ ...route, load: screens[screenFileOf(route.path)] }));
}

// Every start opens the start page, so it comes with the entry; every other screen is loaded
// when it is first opened, or ahead of that (`preloadPage`).
const launchScreen = import.meta.glob('../pages/start/index.vue', { eager: true });
const laterScreens = import.meta.glob(['../pages/**/index.vue', '!../pages/start/index.vue']);

export const routes = buildRoutes(ROUTE_TABLE, {
  ...laterScreens,
  ...Object.fromEntries(Object.entries(launchScreen).map(([file, screen]) => [file, () => Promise.resolve(screen)])),
});
