// Study material laid over the sample questions by position: positions 1, 4, 7, … carry a
// mnemonic with its text, extended content as HTML and the other options' explanation;
// positions 2, 5, 8, … only links (no mnemonic id); the rest only the key point summary
// every template has. Key points and feedback categories of the feedback drawers too.
import { locateQuestion, templateAt } from './practice-sets.js';

export const mnemonicIdOf = (questionId) => 800000 + (Number(questionId) % 100000);

export function studyMaterial(questionId, position) {
  switch (position % 3) {
    case 1:
      return {
        recite_book_point: { id: mnemonicIdOf(questionId), title: '口诀一则', content: '' },
        recite_book_point_content: '<p>前药<b>先水解</b>，原形不起效。</p>',
        expand_title: '前药的分类',
        expand_content: '<p>前药可分为<b>载体前药</b>和生物前体。</p>',
        expand_explain_title: '其他选项为什么错',
        expand_explain_content: '<p>阿司匹林本身有活性；对乙酰氨基酚&amp;布洛芬不需代谢活化。</p>',
      };
    case 2:
      return {
        recite_book_point_url: `/touch/recite_book?question=${questionId}`,
        expand_content_url: `/touch/e_book?question=${questionId}`,
        expand_explain_content: '<p>其余选项与题干无关。</p>',
      };
    default:
      return {};
  }
}

// The passage a note quotes, as the backend keeps it: the question's explanation (refer
// type 1) or its mnemonic title and text (3); null for anything else.
export function quotedPassage(questionId, referType) {
  const found = locateQuestion(questionId);
  if (!found) return null;
  const template = templateAt(found.set, found.position);
  if (String(referType) === '1') return { content: template.pure_explain || template.explain || '', image_url: '' };
  const material = studyMaterial(questionId, found.position);
  if (String(referType) === '3' && material.recite_book_point) {
    return { content: `${material.recite_book_point.title} ${material.recite_book_point_content}`, image_url: '' };
  }
  return null;
}

export function keyPoints(questionId) {
  const found = locateQuestion(questionId);
  const summary = found ? templateAt(found.set, found.position).chapter_point_content : '';
  const id = 600000 + (Number(questionId) % 100000) * 2;
  return [
    {
      id, e_book_point_id: id + 90000, name: summary || '考点', demand: 4, demand_content: '熟练掌握',
      years_content: '2021、2023年考过', content: `<p>${summary}：考试中常以<b>最佳选择题</b>出现。</p>`, source: '教材第三章第二节', is_collect: 0,
    },
    { id: id + 1, e_book_point_id: 0, name: '相关概念', demand: 0, demand_content: '', years_content: '', content: '<p>了解即可。</p>', source: '', is_collect: 0 },
  ];
}

// Categories of the correction drawer by error type: the question and the explanation have them.
export const CORRECTION_CATEGORIES = {
  1: [
    { type: 1, name: '答案有误', desc: '请写明正确答案及依据' },
    { type: 2, name: '题干有误', desc: '请指出题干中的错误' },
    { type: 3, name: '其他', desc: '' },
  ],
  2: [
    { type: 21, name: '解析不清楚', desc: '请说明哪一步没有看懂' },
    { type: 22, name: '解析有误', desc: '' },
  ],
};

export const QUESTION_ERROR_MESSAGES = ['感谢您的纠错！', '核实后我们会及时更正。'];
