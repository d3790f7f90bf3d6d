// The client's side of the start picture (web/start_picture.js, loaded before the client): the
// next start paints the kept markup at once, and the client takes it away when its own first
// screen is painted. Without that script (the unit tests, the dev server) every call does nothing.
const startPicture = () => globalThis.tvrStartPicture;

// Keeps what `appRoot` shows now as the next start's picture. What is not part of the screen
// itself stays out: top-layer dialogs (toasts, sheets, popups) and covered pages. Ids are left
// out, so that no lookup by id ever finds the picture's copy of an element.
export function keepStartPicture(appRoot) {
  const picture = startPicture();
  if (!picture || !appRoot) return;
  const copy = appRoot.cloneNode(true);
  copy.querySelectorAll('dialog, .tvr-page-covered').forEach((element) => element.remove());
  copy.querySelectorAll('[id]').forEach((element) => element.removeAttribute('id'));
  picture.keep(copy.outerHTML);
}

// The kept picture is no longer what the next start shows.
export function dropStartPicture() {
  startPicture()?.drop();
}

// The client's first screen is shown: the picture goes after the next frame.
export function retireStartPicture() {
  startPicture()?.retire();
}
