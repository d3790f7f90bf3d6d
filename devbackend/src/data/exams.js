// Exams and the category tree. The medical top category holds groups (one of them
// without exams of its own); the construction one holds plain exams, the other shape
// of the tree.
const EXAMS = [
  { id: 101, name: '执业药师（西药）' },
  { id: 102, name: '执业药师（中药）' },
  { id: 103, name: '主管药师' },
  { id: 104, name: '护士执业资格' },
  { id: 105, name: '初级护师' },
  { id: 201, name: '一级建造师（建筑工程）' },
  { id: 202, name: '二级建造师（建筑工程）' },
  // Only the second switch endpoint knows this exam: the first replies 404.
  { id: 203, name: '一级造价工程师', secondSwitchOnly: true },
];

export const DEFAULT_EXAM_ID = 101;

export function findExam(id) {
  return EXAMS.find((exam) => exam.id === Number(id)) ?? null;
}

const entry = (id) => ({ cid: id, examination_id: id, name: findExam(id).name });

export const CATEGORY_MENUS = [
  {
    cid: 1,
    name: '医药卫生',
    sub_menus: [
      { name: '执业药师', sub_menus: [entry(101), entry(102)] },
      { ...entry(103), sub_menus: [] },
      { name: '护理', sub_menus: [entry(104), entry(105)] },
    ],
  },
  {
    cid: 2,
    name: '建筑工程',
    sub_menus: [entry(201), entry(202), entry(203)],
  },
];

export function searchExams(text) {
  const needle = String(text ?? '').trim();
  if (!needle) return [];
  return EXAMS.filter((exam) => exam.name.includes(needle))
    .map((exam) => ({ id: exam.id, examination_id: exam.id, name: exam.name }));
}
