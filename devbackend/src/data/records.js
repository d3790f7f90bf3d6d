// The user's record book (wrong questions, favourites, notes by category) and sample notes.
// Every collection opens an existing practice set, so its row leads somewhere real.

const chapterLink = (courseId, chapterId) => `app://questions/list?method=chapter_questions&course_id=${courseId}&chapter_menu_id=${chapterId}&exam_mode=1`;

export const NOTE_TABS = [
  { key: 'all', name: '全部', course_type: '' },
  { key: 'c11', name: '药学专业知识（一）', course_type: '11' },
  { key: 'c12', name: '药学专业知识（二）', course_type: '12' },
];

const COURSES = [
  { course_type: '11', name: '药学专业知识（一）', url: chapterLink(11, 1102) },
  { course_type: '12', name: '药学专业知识（二）', url: chapterLink(12, 1201) },
];

// Counts differ by kind (1 favourites, 2 wrong questions, 3 notes).
const FIGURES = {
  1: { today: null, yesterday: [2, 9], courses: [[4, 15], [0, 6]] },
  2: { today: [3, 20], yesterday: [5, 8], courses: [[12, 40], [7, 32]] },
  3: { today: [0, 2], yesterday: null, courses: [[0, 11], [0, 5]] },
};

const collection = (name, [done, total], url) => ({ name, do_num: done, total_num: total, url });

export function recordMenu(kind, courseType) {
  const figures = FIGURES[kind] ?? FIGURES[2];
  const menu = {
    course_list: COURSES
      .map((course, i) => collection(course.name, figures.courses[i], course.url))
      .filter((_, i) => !courseType || COURSES[i].course_type === String(courseType)),
  };
  if (figures.today) menu.today_list = collection('今日', figures.today, chapterLink(11, 1103));
  if (figures.yesterday) menu.yesterday_list = collection('昨日', figures.yesterday, chapterLink(11, 1102));
  return menu;
}

const NOTE_TEXTS = ['抗菌药物的作用机制要分清', '这道题考查剂型选择', '首过效应：口服后经肝代谢', '注意“不宜”与“禁用”的区别', '生物利用度的计算公式'];

// 25 sample notes, newest first, on the questions of chapter 1102.
export const SAMPLE_NOTES = Array.from({ length: 25 }, (_, i) => ({
  id: String(7000 + i),
  created_at_text: `2026-12-${String(15 - Math.floor(i / 3)).padStart(2, '0')} 0${i % 10}:30`,
  describe: `${NOTE_TEXTS[i % NOTE_TEXTS.length]}（笔记${i + 1}）`,
  url: `${chapterLink(11, 1102)}&answer_position=${(i % 40) + 1}&no_skip_next=1`,
}));
