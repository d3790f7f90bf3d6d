// Course selection of the daily practice: recount, the "全部" tick and the saved id list.

export function isChecked(course) {
  const { checked } = course;
  return checked === true || (typeof checked !== 'boolean' && Number(checked) > 0);
}

export function recount(courses) {
  const selected = courses.filter(isChecked);
  return {
    selectedIds: selected.map((course) => course.id),
    total: selected.reduce((sum, course) => sum + (Number(course.question_num) || 0), 0),
    allChecked: courses.length > 0 && selected.length === courses.length,
  };
}

export function toggleCourse(courses, index) {
  return courses.map((course, at) => (at === index ? { ...course, checked: !isChecked(course) } : course));
}

// "全部" selects everything unless everything is selected already, in which case it clears all.
export function toggleAll(courses) {
  const checked = !recount(courses).allChecked;
  return courses.map((course) => ({ ...course, checked }));
}

// Every selected id followed by a comma, in list order; the backend expects the trailing comma.
export function buildCourseIds(courses) {
  return courses.filter(isChecked).map((course) => `${course.id},`).join('');
}
