// The course list and the chapter list are one screen over different lists: rows with
// progress, loaded afresh on every showing (progress changes during practice).
import { definePage } from '@/runtime/adapter';
import { navigateByUrl } from '@/core/navigation';
import ProgressList from './progress-list.vue';
import { fetchList, listOf, showInSlices, stopSlices, showTitle } from './list_screen';

// `mayOpen(row)` may refuse a row (and explain why itself); by default every row with a link opens.
export function progressListPage({ titleParam, list, listField, mayOpen = () => true }) {
  return definePage({
    components: { ProgressList },
    data: { rows: [] },

    onUnload() {
      stopSlices(this);
    },

    onLoad(query) {
      this.query = query;
      showTitle(query, titleParam);
    },

    async onShow() {
      const reply = await fetchList(list, this.query);
      if (reply) showInSlices(this, 'rows', listOf(reply[listField]));
    },

    openRow(row) {
      if (mayOpen(row) && row.url) navigateByUrl(row.url);
    },
  });
}
