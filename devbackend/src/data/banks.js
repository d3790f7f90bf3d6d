// Question banks ("exam menus") per exam. Between them they cover a bank with chapter
// points, one with a link, one without `desc` (counted from question_num), and one
// with only a course id.
const point = (id, title, desc, doNum, allNum, examMode = 1) => ({
  chapter_point_id: id,
  chapter_point_title: title,
  chapter_point_desc: desc,
  chapter_point_url: `app://questions/list?method=chapter_point_questions&chapter_point_id=${id}&exam_mode=${examMode}`,
  do_num: doNum,
  all_num: allNum,
});

const BANKS = {
  101: [
    {
      id: 1101,
      course_id: 1101,
      name: '章节练习',
      desc: '按考点逐章突破',
      list: [
        point(110101, '第一章 药物与药学专业知识', '药物的来源、分类与命名', 3, 7),
        point(110102, '第二章 药物的结构与作用', '构效关系、理化性质与药效', 0, 7),
        point(110103, '第三章 药物固体制剂', '片剂、胶囊剂的质量要求', 7, 7),
      ],
    },
    {
      id: 1102,
      name: '历年真题',
      desc: '近五年考试真题',
      button_text: '去做题',
      url: 'app://courses/old_exam?examination_id=101&title=历年真题',
    },
    {
      id: 1103,
      name: '精选课程',
      total_num: 0,
      question_num: 80,
      do_num: 5,
      url: 'app://courses/list?examination_id=101&title=精选课程',
    },
    { id: 1104, course_id: 1104, name: '考前密卷' },
    {
      id: 1105,
      name: '专项突破',
      desc: '海量刷题与考点速记',
      list: [
        point(110104, '全真题库', '五千道精选试题，随时续做', 1200, 5000),
        // exam_mode 5: read with every answer and explanation open.
        point(110105, '高频考点背题', '答案与解析全部展开，适合考前速记', 10, 30, 5),
      ],
    },
  ],
  201: [
    {
      id: 2101,
      course_id: 2101,
      name: '章节练习',
      desc: '建筑工程管理与实务',
      list: [
        point(210101, '第一章 建筑工程技术', '结构设计与构造要求', 2, 7),
        point(210102, '第二章 建筑工程施工管理', '进度、质量与安全管理', 0, 7),
      ],
    },
    {
      id: 2102,
      name: '历年真题',
      desc: '真题按年份练习',
      url: 'app://courses/old_exam?examination_id=201&title=历年真题',
    },
    {
      id: 2103,
      name: '课程练习',
      url: 'app://courses/list?examination_id=201&title=课程练习',
    },
  ],
};

export function banksFor(examId) {
  return structuredClone(BANKS[examId] ?? []);
}

// A chapter point by id, with the exam it belongs to, for the question sets.
export function findPoint(id) {
  for (const [examId, banks] of Object.entries(BANKS)) {
    const found = banks.flatMap((bank) => bank.list ?? []).find((p) => p.chapter_point_id === Number(id));
    if (found) return { ...structuredClone(found), examId: Number(examId) };
  }
  return null;
}
