// v-control: an element that acts on a tap, made a keyboard control where the look needs an
// element other than <button> or <a href>. It takes a role (button by default; `'link'`,
// `'radio'`, `'checkbox'`, `'tab'`), a place in the Tab order unless the component manages
// its own tabindex, and Enter and Space start its click. Keys that reach it from inside (a
// nested button, a text box) are left alone. `false` makes it plain again (a row without a
// destination).
//
//   <div v-control @click="open">…</div>
//   <div v-control="'link'" @click="go">…</div>
//   <div v-control="Boolean(row.url)" @click="open(row)">…</div>

const CLAIMED = Symbol('control');

function onKey(event) {
  const el = event.currentTarget;
  if (!el[CLAIMED] || event.target !== el || event.altKey || event.ctrlKey || event.metaKey) return;
  if (event.key !== 'Enter' && event.key !== ' ') return;
  // The key is claimed here, so that screen-wide shortcuts (Enter confirms) leave it alone
  // and Space does not scroll the page.
  event.preventDefault();
  if (!event.repeat) el.click();
}

function apply(el, value) {
  if (value === false) {
    if (el[CLAIMED]?.tabindex) el.removeAttribute('tabindex');
    if (el[CLAIMED]) el.removeAttribute('role');
    el[CLAIMED] = null;
    return;
  }
  const role = typeof value === 'string' ? value : 'button';
  el.setAttribute('role', role);
  if (!el.hasAttribute('tabindex')) {
    el.tabIndex = 0;
    el[CLAIMED] = { tabindex: true };
  } else {
    el[CLAIMED] ??= { tabindex: false };
  }
}

export const control = {
  mounted(el, binding) {
    apply(el, binding.value);
    el.addEventListener('keydown', onKey);
  },
  updated(el, binding) {
    apply(el, binding.value);
  },
  unmounted(el) {
    el.removeEventListener('keydown', onKey);
  },
};
