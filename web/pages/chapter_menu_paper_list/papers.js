// Past-paper rows: keys for expansion, the accordion's opening rule and the two mode lines.

export function paperKey(row, index) {
  const id = row?.id;
  return id === undefined || id === null || id === '' ? `menu_${index}` : String(id);
}

const positive = (value) => Number(value) > 0;

export function hasPositionTag(row) {
  return positive(row.show_position);
}

// A percentage rounded to two decimals and kept as a number, so 30.00 reads 30; 0 when the divisor is not above 0.
export function percentOf(part, whole) {
  const divisor = Number(whole);
  if (!(divisor > 0)) return 0;
  const value = Math.round((Number(part) / divisor) * 10000) / 100;
  return Number.isFinite(value) ? value : 0;
}

// After each load only one row is open: the first with a position tag, else the first row.
export function initialOpenKeys(rows) {
  if (!rows.length) return {};
  const index = Math.max(0, rows.findIndex(hasPositionTag));
  return { [paperKey(rows[index], index)]: true };
}

export function toggleOpen(openKeys, key) {
  return { ...openKeys, [key]: !openKeys[key] };
}

export function examModeLine(row) {
  return positive(row.examination_count) ? ` 完成${row.examination_count}次 最高得分 ${row.max_score ?? ''}` : '';
}

export function practiceModeLine(row) {
  if (!positive(row.all_num)) return '';
  return ` 完成度: ${percentOf(row.all_num, row.total_num)}% 正确率: ${percentOf(row.right_num, row.all_num)}%`;
}

export function paperRows(chapterMenus) {
  return (Array.isArray(chapterMenus) ? chapterMenus : []).map((row, index) => ({
    ...row,
    _key: paperKey(row, index),
    _tagged: hasPositionTag(row),
    _examLine: examModeLine(row),
    _practiceLine: practiceModeLine(row),
  }));
}
