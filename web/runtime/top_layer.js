// The runtime's overlays live in the browser's top layer, where the app's popups are
// (modal <dialog>s), so they are drawn over them and take the input from them. The top
// layer paints in the order of showing, the latest on top.
//
//   v-top-layer="'modal'"    a <dialog> shown modally while mounted: it takes the focus,
//                            the page and popups under it are inert, and the focus goes
//                            back to where it was when it closes. Escape is the
//                            component's own business (the browser's cancel is refused).
//   v-top-layer="'popover'"  an element shown as a manual popover while mounted.
//   .topmost                 shown again above every newer top-layer element, so a toast
//                            opened before a popup stays over it.

const topmost = new Map(); // element → how it is shown, in the order of mounting
let observer = null;

const isModal = (el) => el.localName === 'dialog' && el.matches(':modal');
const isOpen = (el, how) => (how === 'modal' ? el.open : el.matches(':popover-open'));

function present(el, how) {
  if (isOpen(el, how)) return;
  if (how === 'modal') el.showModal();
  else el.showPopover();
}

function withdraw(el, how) {
  if (!isOpen(el, how)) return;
  if (how === 'modal') el.close();
  else el.hidePopover();
}

function raiseTopmost() {
  for (const [el, how] of topmost) {
    withdraw(el, how);
    present(el, how);
  }
}

// Any modal dialog or popover shown by someone else is newer than ours.
function onToggle(event) {
  if (event.newState === 'open' && !topmost.has(event.target)) raiseTopmost();
}

function watchTopLayer() {
  observer = new MutationObserver((records) => {
    if (records.some(({ target }) => !topmost.has(target) && isModal(target))) raiseTopmost();
  });
  observer.observe(document.documentElement, { subtree: true, attributeFilter: ['open'] });
  document.addEventListener('toggle', onToggle, true);
}

function unwatchTopLayer() {
  observer.disconnect();
  observer = null;
  document.removeEventListener('toggle', onToggle, true);
}

const refuseCancel = (event) => event.preventDefault();

// The browser may still close a modal dialog on its own (a repeated Escape): while it is
// mounted it stays.
function reopen(event) {
  if (!event.target.open) event.target.showModal();
}

export const vTopLayer = {
  mounted(el, { value: how, modifiers }) {
    if (how === 'popover') el.popover = 'manual';
    else {
      el.addEventListener('cancel', refuseCancel);
      el.addEventListener('close', reopen);
    }
    present(el, how);
    if (modifiers.topmost) {
      topmost.set(el, how);
      if (!observer) watchTopLayer();
    }
  },
  // Closing (rather than only removing) a modal dialog is what hands the focus back. A
  // popover stays shown through its leave transition and goes with its element.
  beforeUnmount(el, { value: how }) {
    topmost.delete(el);
    if (observer && !topmost.size) unwatchTopLayer();
    if (how !== 'modal') return;
    el.removeEventListener('close', reopen);
    withdraw(el, how);
  },
};
