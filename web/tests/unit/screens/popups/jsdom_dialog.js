// jsdom knows <dialog> but not its modal methods: enough of them for component tests
// (the real modal behaviour is checked in Chromium by tests/browser/popups.spec.mjs).
const proto = globalThis.HTMLDialogElement?.prototype;
if (proto && !proto.showModal) {
  proto.showModal = function showModal() {
    this.setAttribute('open', '');
  };
  proto.close = function close() {
    if (!this.open) return;
    this.removeAttribute('open');
    this.dispatchEvent(new Event('close'));
  };
}
