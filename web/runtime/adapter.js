// Turns plain screen and component definitions into Vue components: deep-copied
// `data` that templates read directly, `this.data`, `setData` with path keys,
// lifecycle handlers called by the runtime, `properties`, `triggerEvent`, lifetimes.
import { camelize, cloneVNode, Fragment, markRaw, nextTick } from 'vue';
import { assignPath, parsePath } from './data_path.js';
import { deepCopy } from './deep_copy.js';
import { PAGE_ENTRY_KEY } from './page_context.js';

// Vue options a definition may carry as they are (child components and the like).
const VUE_OPTIONS = ['components', 'directives', 'computed', 'watch', 'emits', 'name'];
const COMPONENT_LIFETIMES = ['created', 'attached', 'detached'];
const RESERVED = new Set(['data', 'methods', 'properties', 'lifetimes', ...VUE_OPTIONS, ...COMPONENT_LIFETIMES]);
const LISTENER = /^on[A-Z]/;
const NOT_COPIED = new Set(['class', 'style', 'id']);

function initialData(definition) {
  const data = typeof definition.data === 'function' ? definition.data() : definition.data;
  return deepCopy(data || {});
}

function collectMethods(definition, extra = {}) {
  const methods = { ...(definition.methods || {}) };
  for (const [key, value] of Object.entries(definition)) {
    if (typeof value === 'function' && !RESERVED.has(key)) methods[key] = value;
  }
  return { ...methods, ...extra };
}

function vueOptions(definition) {
  return Object.fromEntries(VUE_OPTIONS.filter((k) => definition[k]).map((k) => [k, definition[k]]));
}

// Writes one path of the instance's data. A field that is new at the top level was
// looked up in vain by earlier renders, which Vue remembers (and does not track):
// forget that lookup and render again.
function writeData(vm, key, value) {
  if (!assignPath(vm.$data, key, value)) return;
  delete vm.$.accessCache[parsePath(key)[0]];
  if (vm.$.isMounted) vm.$forceUpdate();
}

const sharedMethods = {
  setData(patch, callback) {
    for (const [key, value] of Object.entries(patch || {})) writeData(this, key, value);
    return nextTick(() => callback?.call(this));
  },
};

export function definePage(definition, helpers = {}) {
  const helperData = Object.fromEntries(Object.entries(helpers).map(([name, set]) => [name, markRaw({ ...set })]));
  return {
    ...vueOptions(definition),
    inject: { tvrPageEntry: { from: PAGE_ENTRY_KEY, default: null } },
    data() {
      return { ...initialData(definition), ...helperData };
    },
    methods: collectMethods(definition, sharedMethods),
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

const TYPE_DEFAULTS = new Map([[String, ''], [Number, 0], [Boolean, false], [Object, null]]);

function propDefault(spec) {
  if ('value' in spec) return spec.value;
  if (spec.type === Array) return [];
  return TYPE_DEFAULTS.has(spec.type) ? TYPE_DEFAULTS.get(spec.type) : null;
}

// Properties accept any type (backend values often arrive as text); only Boolean keeps
// its type so that a bare attribute reads as true.
function propsAndObservers(properties = {}) {
  const props = {};
  const watch = {};
  for (const [name, raw] of Object.entries(properties)) {
    const spec = raw !== null && typeof raw === 'object' ? raw : { type: raw };
    const value = propDefault(spec);
    props[name] = {
      type: spec.type === Boolean ? Boolean : null,
      default: value !== null && typeof value === 'object' ? () => deepCopy(value) : value,
    };
    if (spec.observer) {
      const observer = spec.observer;
      watch[name] = {
        handler(next, prev) {
          (typeof observer === 'string' ? this[observer] : observer).call(this, next, prev);
        },
        deep: true,
      };
    }
  }
  return { props, watch };
}

// this.data of a component reads its own data first, then its properties.
function componentDataView(vm) {
  return new Proxy(vm.$data, {
    get: (target, key) => (key in target || !(key in vm.$props) ? target[key] : vm.$props[key]),
    has: (target, key) => key in target || key in vm.$props,
  });
}

// Parent attributes other than class/style/id/listeners become fields of the component.
function copyAttributes(vm) {
  for (const [key, value] of Object.entries(vm.$attrs)) {
    if (NOT_COPIED.has(key) || LISTENER.test(key)) continue;
    const name = camelize(key);
    if (vm.$data[name] !== value) writeData(vm, name, value);
  }
}

// Listeners of a parent are meant for triggerEvent only: passing them on to the root
// element as well would also fire them for native events of the same name ("change",
// "input", "close" bubbling up from inside).
function passAttributesWithoutListeners(vm) {
  const instance = vm.$;
  const render = instance.render;
  instance.render = function renderWithAttributes(...args) {
    const tree = render.apply(this, args);
    const attrs = Object.fromEntries(Object.entries(instance.attrs).filter(([key]) => !LISTENER.test(key)));
    if (!tree || tree.type === Fragment || !Object.keys(attrs).length) return tree;
    return cloneVNode(tree, attrs);
  };
}

export function defineComponent(definition) {
  const lifetimes = { ...Object.fromEntries(COMPONENT_LIFETIMES.map((k) => [k, definition[k]])), ...(definition.lifetimes || {}) };
  const { props, watch } = propsAndObservers(definition.properties);
  return {
    ...vueOptions(definition),
    inheritAttrs: false,
    props,
    watch: { ...watch, ...(definition.watch || {}) },
    data() {
      return initialData(definition);
    },
    methods: collectMethods(definition, {
      ...sharedMethods,
      triggerEvent(name, detail) {
        const dataset = { ...(this.$el?.dataset || {}) };
        this.$emit(name, { type: name, detail, target: { dataset }, currentTarget: { dataset } });
      },
    }),
    beforeCreate() {
      passAttributesWithoutListeners(this);
    },
    created() {
      this.data = componentDataView(this);
      copyAttributes(this);
      lifetimes.created?.call(this);
    },
    mounted() {
      copyAttributes(this);
      lifetimes.attached?.call(this);
    },
    updated() {
      copyAttributes(this);
    },
    unmounted() {
      lifetimes.detached?.call(this);
    },
  };
}
