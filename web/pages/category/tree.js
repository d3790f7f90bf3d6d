// Brings the backend's category reply to exactly three levels (top category → group →
// exam) and marks the exams the user already prepares for. Marks start with "_" so they
// are never mistaken for backend fields.

const asList = (value) => (Array.isArray(value) ? value.filter((item) => item && typeof item === 'object') : []);

function groupsOf(top) {
  const elements = asList(top.sub_menus);
  const grouped = elements.some((element) => 'sub_menus' in element);
  if (!grouped) return [{ name: '', sub_menus: elements }];
  return elements.map((group) => {
    const exams = asList(group.sub_menus);
    if (exams.length) return { ...group, sub_menus: exams };
    // A group without exams of its own stands for one exam: itself.
    const { sub_menus: _unused, ...self } = group;
    return { ...group, sub_menus: [self] };
  });
}

export function normalizeCategoryTree(reply) {
  const myMenus = asList(reply?.my_menus).map((exam) => ({ ...exam, cid: exam.examination_id, _selected: true }));
  const ownCids = new Set(myMenus.map((exam) => exam.cid).filter((cid) => cid !== undefined && cid !== null && cid !== '').map(String));
  const menus = asList(reply?.menus).map((top) => ({
    ...top,
    sub_menus: groupsOf(top).map((group) => ({
      ...group,
      sub_menus: group.sub_menus.map((exam) => ({
        ...exam,
        _selected: exam.cid !== undefined && exam.cid !== null && ownCids.has(String(exam.cid)),
      })),
    })),
  }));
  return { myMenus, menus };
}

// Rail entry highlighted when the tree opens: the user's own exams (0), else the first top category.
export function initialRailId(tree) {
  if (tree.myMenus.length) return 0;
  return tree.menus.length ? Number(tree.menus[0].cid) : 0;
}

const examsIn = (top) => top.sub_menus.reduce((sum, group) => sum + group.sub_menus.length, 0);

// How many top categories to show after each frame, so that a large tree appears in slices
// of about `examsPerSlice` exams instead of one long task; the last entry is all of them.
export function revealSteps(menus, examsPerSlice) {
  const steps = [];
  let inSlice = 0;
  menus.forEach((top, index) => {
    inSlice += examsIn(top);
    if (inSlice >= examsPerSlice || index === menus.length - 1) {
      steps.push(index + 1);
      inSlice = 0;
    }
  });
  return steps;
}
