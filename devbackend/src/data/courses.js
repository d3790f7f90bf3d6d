// Courses, chapters and past papers. Progress figures are fixed sample values chosen to
// show the list screens' cases: a course not started (all_num 0), one with no
// questions yet (total_num 0), free chapters (is_next 1) and locked ones, papers with
// and without `show_position`, and a course whose papers offer no exam mode.
const course = (id, name, [doNum, totalNum, allNum, rightNum], lastDone = '') => ({
  id, name, do_num: doNum, total_num: totalNum, all_num: allNum, right_num: rightNum,
  show_position_text: lastDone,
  url: `app://chapter_menus/index?course_id=${id}&title_name=${name}`,
});

const COURSES = {
  101: [
    course(11, '药学专业知识（一）', [45, 120, 45, 36], '第二章'),
    course(12, '药学专业知识（二）', [0, 96, 0, 0]),
    course(13, '药事管理与法规', [0, 0, 0, 0]),
  ],
  201: [
    course(31, '建筑工程管理与实务', [12, 60, 12, 9], '第一章'),
    course(32, '建设工程法规及相关知识', [0, 48, 0, 0]),
  ],
};

const chapter = (courseId, id, name, [doNum, totalNum, allNum, rightNum], isNext, lastDone = '') => ({
  id, name, do_num: doNum, total_num: totalNum, all_num: allNum, right_num: rightNum,
  show_position_text: lastDone,
  is_next: isNext,
  url: `app://questions/list?method=chapter_questions&course_id=${courseId}&chapter_menu_id=${id}&exam_mode=1`,
});

const CHAPTERS = {
  11: [
    chapter(11, 1101, '第一章 药物与药学专业知识', [20, 30, 20, 17], 1),
    chapter(11, 1102, '第二章 药物的结构与药物作用', [25, 40, 25, 19], 1, '上次做到'),
    chapter(11, 1103, '第三章 常用药物的结构特征与作用', [0, 50, 0, 0], 0),
  ],
  12: [
    chapter(12, 1201, '第一章 精神与中枢神经系统用药', [0, 32, 0, 0], 1),
    chapter(12, 1202, '第二章 解热、镇痛、抗炎、抗风湿及抗痛风药', [0, 34, 0, 0], 0),
    chapter(12, 1203, '第三章 呼吸系统疾病用药', [0, 30, 0, 0], 0),
  ],
  13: [],
  31: [
    chapter(31, 3101, '第一章 建筑工程技术', [12, 30, 12, 9], 1, '上次做到'),
    chapter(31, 3102, '第二章 建筑工程项目施工管理', [0, 30, 0, 0], 0),
  ],
  32: [
    chapter(32, 3201, '第一章 建设工程基本法律知识', [0, 24, 0, 0], 1),
    chapter(32, 3202, '第二章 建设工程许可法律制度', [0, 24, 0, 0], 0),
  ],
};

const OLD_EXAM_COURSES = {
  101: [
    { id: 21, name: '药学专业知识（一）历年真题', showLastDone: 1, url: 'app://year_menus/list_old_exam?course_id=21&title_name=药学专业知识（一）历年真题' },
    { id: 22, name: '药事管理与法规历年真题', showLastDone: 0, url: 'app://year_menus/list_old_exam?course_id=22&title_name=药事管理与法规历年真题' },
  ],
  201: [
    { id: 41, name: '建筑工程管理与实务历年真题', showLastDone: 0, url: 'app://year_menus/list_old_exam?course_id=41&title_name=建筑工程管理与实务历年真题' },
  ],
};

const paper = (courseId, id, year, counts, extra = {}) => ({
  id,
  name: `${year}年真题`,
  all_num: counts.all, total_num: counts.total, right_num: counts.right,
  examination_count: counts.exams ?? 0,
  max_score: counts.best ?? 0,
  examination_url: `app://simulated_examination/index?paper_id=${id}&course_id=${courseId}`,
  url: `app://questions/list?method=year_questions&paper_id=${id}&course_id=${courseId}&exam_mode=1`,
  ...extra,
});

const PAPERS = {
  21: {
    not_exam_model: false,
    chapter_menus: [
      paper(21, 2124, 2024, { all: 0, total: 120, right: 0 }, { show_position: 0, show_position_text: '' }),
      paper(21, 2123, 2023, { all: 12, total: 40, right: 0, exams: 2, best: 86 }, { show_position: 12, show_position_text: '上次做到第12题' }),
      paper(21, 2122, 2022, { all: 40, total: 40, right: 31, exams: 1, best: 72 }, { show_position: 0, show_position_text: '' }),
    ],
  },
  // No `show_position` at all, and no exam mode.
  22: {
    not_exam_model: true,
    chapter_menus: [
      paper(22, 2224, 2024, { all: 10, total: 60, right: 7 }),
      paper(22, 2223, 2023, { all: 0, total: 60, right: 0 }),
    ],
  },
  41: {
    not_exam_model: false,
    chapter_menus: [
      paper(41, 4124, 2024, { all: 0, total: 80, right: 0 }, { show_position: 0, show_position_text: '' }),
      paper(41, 4123, 2023, { all: 30, total: 80, right: 21, exams: 1, best: 95 }, { show_position: 0, show_position_text: '' }),
    ],
  },
};

export const coursesFor = (examId) => structuredClone(COURSES[examId] ?? []);
export const chaptersFor = (courseId) => structuredClone(CHAPTERS[courseId] ?? null);
export const oldExamCoursesFor = (examId) => structuredClone(OLD_EXAM_COURSES[examId] ?? []);
export const papersFor = (courseId) => structuredClone(PAPERS[courseId] ?? null);

// The courses a user picks for tomorrow's daily practice.
const DAILY = {
  101: [
    { id: 3, name: '药学专业知识（一）', question_num: 120 },
    { id: 5, name: '药学专业知识（二）', question_num: 96 },
    { id: 7, name: '药事管理与法规', question_num: 60 },
    { id: 9, name: '药学综合知识与技能', question_num: 88 },
  ],
  201: [
    { id: 31, name: '建筑工程管理与实务', question_num: 60 },
    { id: 32, name: '建设工程法规及相关知识', question_num: 48 },
  ],
};

export const dailyCoursesFor = (examId) => structuredClone(DAILY[examId] ?? []);

// A chapter or past paper by id, with the exam it belongs to, for the question sets.
const examOfCourse = (courses, courseId) =>
  Number(Object.keys(courses).find((examId) => courses[examId].some((c) => c.id === Number(courseId))));

export function findChapter(id) {
  for (const [courseId, chapters] of Object.entries(CHAPTERS)) {
    const found = chapters.find((c) => c.id === Number(id));
    if (found) return { ...structuredClone(found), examId: examOfCourse(COURSES, courseId) };
  }
  return null;
}

export function findPaper(id) {
  for (const [courseId, { chapter_menus: papers }] of Object.entries(PAPERS)) {
    const found = papers.find((p) => p.id === Number(id));
    if (found) return { ...structuredClone(found), examId: examOfCourse(OLD_EXAM_COURSES, courseId) };
  }
  return null;
}
