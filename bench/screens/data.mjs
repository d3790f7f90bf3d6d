// Large sample replies: a category tree of 2,000 exams and a chapter list of 500 rows.
export function bigCategoryReply({ tops = 20, groups = 5, examsPerGroup = 20, own = 5 } = {}) {
  let next = 10000;
  const menus = Array.from({ length: tops }, (_, t) => ({
    cid: t + 1,
    name: `考试大类${t + 1}`,
    sub_menus: Array.from({ length: groups }, (_, g) => ({
      name: `分组${t + 1}-${g + 1}`,
      sub_menus: Array.from({ length: examsPerGroup }, () => {
        next += 1;
        return { cid: next, examination_id: next, name: `职业资格考试科目${next}` };
      }),
    })),
  }));
  const myMenus = Array.from({ length: own }, (_, i) => ({ examination_id: 10001 + i * 37, name: `职业资格考试科目${10001 + i * 37}` }));
  return { error_code: 0, my_menus: myMenus, menus };
}

export function bigChapterReply(rows = 500) {
  return {
    error_code: 0,
    chapter_menus: Array.from({ length: rows }, (_, i) => ({
      id: i + 1,
      name: `第${i + 1}章 章节练习的名称与考点`,
      do_num: i % 30,
      total_num: 30,
      all_num: i % 30,
      right_num: Math.floor((i % 30) * 0.8),
      show_position_text: i === 7 ? '上次做到' : '',
      is_next: 1,
      url: `app://questions/list?chapter_menu_id=${i + 1}`,
    })),
  };
}
