// Progress line of a course or chapter row: "done/total", then completion and accuracy
// once questions were answered. Percentages come from the shared two-decimal helper.
import tools from '@/core/tools';

export function rowProgress(row) {
  const progress = { count: `${row.do_num ?? ''}/${row.total_num ?? ''}`, completion: null, accuracy: null };
  if (Number(row.all_num) > 0) {
    progress.completion = tools.divTwo(row.all_num, row.total_num);
    progress.accuracy = tools.divTwo(row.right_num, row.all_num);
  }
  return progress;
}
