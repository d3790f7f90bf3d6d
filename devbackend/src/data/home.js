// Home screen extras: the question-type entries and the banner strip.
import { bannerImage } from './images.js';

export const QUESTION_TYPE_LIST = [
  { name: '我的错题', url: 'app://user_questions/wrong_collect?type=2&title=我的错题' },
  { name: '我的收藏', url: 'app://user_questions/wrong_collect?type=1&title=我的收藏' },
  { name: '我的笔记', url: 'app://user_notes/list' },
  { name: '模拟考场', url: 'app://simulated_examination/index' },
];

export const BANNERS = [
  { id: 1, title: '考前冲刺', image_url: bannerImage('考前冲刺 · 题库全开', '章节练习 + 历年真题，一站刷完', ['#2e6ff2', '#6aa5ff']), url: 'app://home/exam_menu' },
  { id: 2, title: '历年真题', image_url: bannerImage('历年真题 按年精练', '还原考场，查漏补缺', ['#f2994a', '#f7c46c']), url: 'app://courses/old_exam?examination_id=101&title=历年真题' },
  { id: 3, title: '学习打卡', image_url: bannerImage('每日一练 坚持打卡', '每天十分钟，考点不遗漏', ['#27ae60', '#6fcf97']), url: '/touch/activity/daily_checkin' },
];
