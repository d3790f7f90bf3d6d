// Turns a plain page definition into a Vue component: deep-copied `data` that templates
// read directly, `this.data`, `setData` with path keys and the lifecycle handlers the
// runtime calls.
import { markRaw, nextTick } from 'vue';
import { assignPath, parsePath } from './data_path.js';
import { deepCopy } from './deep_copy.js';
import { PAGE_ENTRY_KEY } from './page_context.js';

// Vue options a definition may carry as they are (child components and the like).
const VUE_OPTIONS = ['components', 'directives', 'computed', 'watch', 'emits', 'name'];
const RESERVED = new Set(['data', 'methods', ...VUE_OPTIONS]);

function initialData(definition) {
  const data = typeof definition.data === 'function' ? definition.data() : definition.data;
  return deepCopy(data || {});
}

function collectMethods(definition) {
  const methods = { ...(definition.methods || {}) };
  for (const [key, value] of Object.entries(definition)) {
    if (typeof value === 'function' && !RESERVED.has(key)) methods[key] = value;
  }
  return methods;
}

function vueOptions(definition) {
  return Object.fromEntries(VUE_OPTIONS.filter((k) => definition[k]).map((k) => [k, definition[k]]));
}

// Writes one path of the instance's data. setData may add a field at the top level that
// earlier renders looked up in vain; Vue's instance proxy remembers such a miss in its
// internal `accessCache` (with no public way to forget it) and tracked nothing, so the
// remembered miss is dropped and the page renders again. This is the one Vue internal the
// runtime touches.
function writeData(vm, key, value) {
  if (!assignPath(vm.$data, key, value)) return;
  delete vm.$.accessCache[parsePath(key)[0]];
  if (vm.$.isMounted) vm.$forceUpdate();
}

function setData(patch, callback) {
  for (const [key, value] of Object.entries(patch || {})) writeData(this, key, value);
  return nextTick(() => callback?.call(this));
}

export function definePage(definition, helpers = {}) {
  const helperData = Object.fromEntries(Object.entries(helpers).map(([name, set]) => [name, markRaw({ ...set })]));
  return {
    ...vueOptions(definition),
    inject: { tvrPageEntry: { from: PAGE_ENTRY_KEY, default: null } },
    data() {
      return { ...initialData(definition), ...helperData };
    },
    methods: { ...collectMethods(definition), setData },
    created() {
      this.data = this.$data;
      const entry = this.tvrPageEntry;
      if (entry) entry.$vm = this;
      this.onLoad?.({ ...(entry?.options || {}) });
      if (!entry || entry.visible) this.onShow?.();
    },
    mounted() {
      this.onReady?.();
    },
    beforeUnmount() {
      this.onUnload?.();
      if (this.tvrPageEntry?.$vm === this) this.tvrPageEntry.$vm = null;
    },
  };
}
