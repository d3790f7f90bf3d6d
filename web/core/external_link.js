// Opening an address in the user's browser rather than inside the product's window.
import { findShellInvoke } from './shell_bridge';

const WEB_ADDRESS = /^https?:\/\//i;

// Resolves true once asked to open; inside the shell a refused command rejects with the shell's text.
export async function openExternalUrl(address) {
  const url = String(address ?? '').trim();
  if (!url) return false;
  const invoke = findShellInvoke();
  if (invoke) {
    await invoke('open_external_url', { url });
    return true;
  }
  // Only web addresses: a javascript: link from the backend must never run in our origin.
  if (!WEB_ADDRESS.test(url)) return false;
  const opened = window.open(url, '_blank');
  if (opened) opened.opener = null;
  else window.location.href = url;
  return true;
}
