// What every drawer that takes text shares: its form is a draft of its kind and target.
// Opening for a target brings back that target's draft, else the blank form; every change is
// kept as the draft; a send runs once per target, and what it did reaches the target it was
// made for even when the drawer was closed or moved to another target meanwhile: a failure
// then shows as a toast and the text waits in the draft.
// A drawer using this supplies `draftKind` and `draftTarget` (props or computed), `open`,
// and `blankForm()`: the form's fields with the values a new target starts with.
import { drafts } from '@/core/drafts';
import { showToast } from '@/core/utils';

const copyForm = (form) => Object.fromEntries(Object.entries(form).map(([name, value]) => [name, Array.isArray(value) ? [...value] : value]));
const sameForm = (a, b) => JSON.stringify(a) === JSON.stringify(b);

export default {
  data() {
    return { submitting: false, notice: '' };
  },
  watch: {
    open: {
      immediate: true,
      handler(open) {
        if (open) this.restoreDraft();
      },
    },
  },
  created() {
    this.$watch(() => this.draftForm(), (form) => {
      if (this.open) this.keepDraft(form);
    }, { deep: true });
  },
  methods: {
    draftForm() {
      return Object.fromEntries(Object.keys(this.blankForm()).map((name) => [name, this[name]]));
    },
    keepDraft(form) {
      if (sameForm(form, this.blankForm())) drafts.forget(this.draftKind, this.draftShown);
      else drafts.keep(this.draftKind, this.draftShown, copyForm(form));
    },
    restoreDraft() {
      const [kind, target] = [this.draftKind, this.draftTarget];
      this.draftShown = target;
      Object.assign(this, this.blankForm(), copyForm(drafts.read(kind, target) ?? {}), { notice: '' });
      const running = drafts.pending(kind, target);
      this.submitting = Boolean(running);
      running?.finally(() => this.sendEnded(target)).catch(() => {});
    },
    showsTarget(target) {
      return this.open && this.draftShown === target;
    },
    sendEnded(target) {
      if (this.draftShown === target) this.submitting = false;
    },
    // Sends the form with `run`, which resolves with the failure to show, or '' once the
    // target took it (the drawer then closes, when it still shows that target).
    async sendDraft(run) {
      if (this.submitting) return;
      const [kind, target] = [this.draftKind, this.draftShown];
      let failure = '';
      const running = drafts.send(kind, target, async () => {
        failure = await run();
        return !failure;
      });
      if (!running) return;
      this.submitting = true;
      this.notice = '';
      try {
        await running;
      } finally {
        this.sendEnded(target);
      }
      const here = this.showsTarget(target);
      if (!failure) {
        if (here) this.$emit('close');
      } else if (here) this.notice = failure;
      else showToast(failure);
    },
  },
};
