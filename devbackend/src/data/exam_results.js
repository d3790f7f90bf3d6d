import { bannerImage } from './images.js';

// Mock-exam papers with the attempts every new session starts with, and the sample result
// figures of practice sets and daily exercises.

const TYPES_501 = [
  { style_name: '最佳选择题', num: 40 },
  { style_name: '配伍选择题', num: 60 },
  { style_name: '综合分析题', num: 10 },
  { style_name: '多项选择题', num: 10 },
];

// `year` papers allow `day_number` attempts a day; the others may be repeated freely.
// Type 36 papers show neither advice nor banner on their result.
export const EXAM_PAPERS = [
  {
    id: 501, examId: 101, year: 2023, type: 1, day_number: 3,
    examination_name: '2023年药学专业知识（一）', subject_name: '药学专业知识（一）',
    total_scores: 120, pass_scores: 72, total_duration: 150, question_types: TYPES_501,
  },
  {
    id: 502, examId: 101, type: 1,
    examination_name: '药事管理与法规 模拟卷', subject_name: '药事管理与法规',
    total_scores: 100, total_duration: 120,
    question_types: [{ style_name: '最佳选择题', num: 80 }, { style_name: '多项选择题', num: 20 }],
  },
  {
    id: 503, examId: 101, type: 36, day_number: 2,
    examination_name: '药学综合知识与技能 冲刺卷', subject_name: '药学综合知识与技能',
    total_scores: 100, pass_scores: 60, total_duration: 150,
    question_types: [{ style_name: '最佳选择题', num: 100 }],
  },
  {
    id: 601, examId: 201, type: 1,
    examination_name: '建筑工程管理与实务 模拟卷', subject_name: '建筑工程管理与实务',
    total_scores: 160, pass_scores: 96, total_duration: 240,
    question_types: [{ style_name: '单项选择题', num: 20 }, { style_name: '多项选择题', num: 10 }],
  },
];

// Finished attempts carry the figures of their result; status 2 is still open.
export const SEED_ATTEMPTS = [
  {
    id: 9001, paperId: 501, status: 1, score: 86, examination_date: '2026-12-01 09:30',
    right_num: 62, error_num: 50, un_finish_num: 8,
    error_chapter_points: '药物的结构与作用、药物固体制剂',
    per_type: [[30, 40, 30], [24, 60, 24], [4, 10, 16], [4, 10, 16]],
  },
  { id: 9002, paperId: 501, status: 2, score: 0, examination_date: '2026-12-14 20:05' },
  {
    id: 9003, paperId: 502, status: 1, score: 100, examination_date: '2026-12-10 14:00',
    right_num: 100, error_num: 0, un_finish_num: 0, error_chapter_points: '',
    per_type: [[80, 80, 80], [20, 20, 20]],
  },
  {
    id: 9004, paperId: 503, status: 1, score: 58, examination_date: '2026-12-12 19:45',
    right_num: 58, error_num: 30, un_finish_num: 12, error_chapter_points: '用药咨询与指导',
    per_type: [[58, 100, 58]],
  },
];

export const EXAM_BANNER = {
  banner_image: bannerImage('AI专属题库', '针对错题考点，精准提分', ['#3d79f4', '#6aa0ff']),
  banner_url: 'app://home/exam_menu',
};

export const EXAM_RECOMMEND = {
  title: 'AI专属题库',
  desc: '按你的错题考点生成的专项练习',
  url: 'app://home/exam_menu',
};

export function findPaper(id) {
  return EXAM_PAPERS.find((paper) => paper.id === Number(id)) ?? null;
}

// Practice-set results: a paper scores, a chapter point has one way on, a chapter two.
// Statuses: 1 right, −1 unanswered, anything else wrong (0 and 2 both occur).
const CARD_STATUSES = [1, 1, 0, 2, 1, -1, 1, 0, -1, 1];

const tally = (statuses) => ({
  right_num: statuses.filter((s) => s === 1).length,
  un_finish_num: statuses.filter((s) => s === -1).length,
  error_num: statuses.filter((s) => s !== 1 && s !== -1).length,
});

export const PRACTICE_RESULTS = {
  paper: {
    is_paper: 1, right_num: 72, total_scores: 120, pass_scores: 72,
    e_book_point_title: '答题卡',
    left_button_text: '重新估分', left_button_url: 'restart',
    right_button_text: '分享成绩', right_button_url: 'share',
  },
  point: {
    is_paper: 0, e_book_point_title: '考点答题卡',
    left_button_text: '返回题库', left_button_url: 'app://home/exam_menu',
    right_button_text: '', right_button_url: '',
  },
  chapter: {
    is_paper: 0, e_book_point_title: '本章答题卡',
    left_button_text: '重新练习', left_button_url: 'restart',
    right_button_text: '返回首页', right_button_url: 'app://home',
  },
};

export function practiceCards(setQuery) {
  const counts = tally(CARD_STATUSES);
  const cards = CARD_STATUSES.map((status, i) => ({
    answer_position: i + 1,
    status,
    url: `app://questions/list?${setQuery}&exam_mode=5&answer_position=${i + 1}`,
  }));
  return { ...counts, right_rate: Math.round((counts.right_num / CARD_STATUSES.length) * 100), cards };
}

// Daily exercises by their `param_data`: a first one, then a rise, a fall and an equal rate.
const TIP = (text) => ({ text_xcx_html: `<p>${text}</p>` });

export const DAILY_RESULTS = {
  daily_first: {
    current_daily_exercise_rate: 80, last_daily_exercise_rate: -1, is_high_standard: true,
    rate_tip_text: TIP('第一次练习就达标了，<b>继续保持</b>！'),
    question_num: 10, right_num: 8, error_num: 1, un_finish_num: 1,
  },
  daily_rise: {
    current_daily_exercise_rate: 70, last_daily_exercise_rate: 50, is_high_standard: true,
    rate_tip_text: TIP('正确率比上次<b>提高了20%</b>。'),
    question_num: 10, right_num: 7, error_num: 3, un_finish_num: 0,
  },
  daily_fall: {
    current_daily_exercise_rate: 50, last_daily_exercise_rate: 70, is_high_standard: false,
    rate_tip_text: TIP('正确率比上次<b>下降了20%</b>，再接再厉。'),
    question_num: 10, right_num: 5, error_num: 4, un_finish_num: 1,
  },
  daily_equal: {
    current_daily_exercise_rate: 60, last_daily_exercise_rate: 60, is_high_standard: false,
    rate_tip_text: TIP('正确率与上次持平。'),
    question_num: 5, right_num: 3, error_num: 2, un_finish_num: 0,
  },
};

export const DAILY_GUIDE_TEXT = '达标啦，去模拟考试检验一下';
