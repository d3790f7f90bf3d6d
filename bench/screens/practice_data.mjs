// Large practice answers: a question set loaded in one window, and pages of a big answer card.
const LETTERS = ['A', 'B', 'C', 'D', 'E'];

// `count` questions loaded in one window of a set of `total`.
export function bigQuestionSet(count, total = count) {
  return {
    error_code: 0,
    examination_name: '基准题集',
    total_entries: total,
    answer_position: 0,
    no_skip_next: 1,
    param_data: 'bench',
    is_show_node: 0,
    url: '',
    chapter_questions: Array.from({ length: count }, (_, i) => ({
      id: 900000 + i,
      index: i,
      style_type: 'ATEST',
      style_name: '单选题',
      chapter_menu_name: '第一章 药物与药学专业知识',
      title: `<p>下列关于药物作用的叙述中，第${i + 1}题所述<strong>正确</strong>的是哪一项？</p>`,
      selected_items: LETTERS.map((option) => ({ option, content: `<p>选项${option}：药物在体内的吸收、分布、代谢与排泄过程</p>` })),
      answer: 'A',
      user_answer: '',
      explain: '<p>本题考查药物的体内过程，吸收是药物从给药部位进入血液循环的过程。</p>',
      comment_num: i % 7,
      collect_num: 0,
      is_collect: 0,
    })),
  };
}

// The card page that holds `position`, 100 entries a page.
export function bigCardPage(total, position, size = 100) {
  const page = Math.min(Math.max(1, Math.ceil(position / size)), Math.ceil(total / size));
  const from = (page - 1) * size + 1;
  const to = Math.min(total, page * size);
  return {
    error_code: 0,
    right_num: Math.floor(total / 3),
    error_num: Math.floor(total / 6),
    unfinish_num: total - Math.floor(total / 3) - Math.floor(total / 6),
    current_page: page,
    total_page: Math.ceil(total / size),
    card_list: Array.from({ length: to - from + 1 }, (_, i) => ({
      answer_position: from + i,
      status: [1, 0, -1][(from + i) % 3],
      url: `app://questions/list?method=bench&answer_position=${from + i}`,
    })),
  };
}
