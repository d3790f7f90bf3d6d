// The one screen of a client whose shell could not start its local proxy. Whatever holds the
// proxy's port would receive every backend call, session id included, so the client makes
// none and says what to do instead.
import './proxy_failure.css';
import { PROXY_PORT } from './config';
import { PROXY_FAILURE_TITLE, proxyFailureText } from './proxy_failure_text';

function element(tag, className, text) {
  const node = document.createElement(tag);
  node.className = className;
  if (text) node.textContent = text;
  return node;
}

// Fills `root` with the message; nothing on it can be used, so it is announced and focused.
export function showProxyFailure(root) {
  const dialog = element('section', 'tvr-proxy-failure');
  dialog.setAttribute('role', 'alertdialog');
  dialog.setAttribute('aria-modal', 'true');
  dialog.setAttribute('aria-labelledby', 'tvr-proxy-failure-title');
  dialog.setAttribute('aria-describedby', 'tvr-proxy-failure-text');
  dialog.tabIndex = -1;
  const card = element('div', 'tvr-proxy-failure-card');
  const mark = element('div', 'tvr-proxy-failure-mark', '!');
  mark.setAttribute('aria-hidden', 'true');
  const title = element('h1', 'tvr-proxy-failure-title', PROXY_FAILURE_TITLE);
  title.id = 'tvr-proxy-failure-title';
  const text = element('div', 'tvr-proxy-failure-text');
  text.id = 'tvr-proxy-failure-text';
  text.append(...proxyFailureText(PROXY_PORT).map((line) => element('p', '', line)));
  card.append(mark, title, text);
  dialog.append(card);
  root.replaceChildren(dialog);
  dialog.focus();
}
