// Exercises the shell from inside its own window and reports through the proxy.
const proxy = 'http://127.0.0.1:27777';
const settle = (promise) => promise.then((value) => ({ value }), (error) => ({ error: String(error && error.message || error) }));

const report = {
  origin: location.origin,
  width: window.innerWidth,
  height: window.innerHeight,
  bridges: typeof window.__TVR_INTERNALS__?.invoke === 'function' && typeof window.__TVR__?.core?.invoke === 'function',
};
report.chunk = (await import('./chunk.js')).value;

const internals = window.__TVR_INTERNALS__;
report.keyInternal = await settle(internals.invoke('get_encrypted_key'));
report.keyPublic = await settle(window.__TVR__.core.invoke('get_encrypted_key', { ignored: true }));
report.openQuoted = await settle(internals.invoke('open_external_url', { url: 'https://example.test/a b?q="x";echo pwned' }));
report.openFile = await settle(internals.invoke('open_external_url', { url: 'file:///etc/passwd' }));
report.openMissing = await settle(internals.invoke('open_external_url', {}));
report.openNumber = await settle(internals.invoke('open_external_url', { url: 42 }));
report.unknown = await settle(internals.invoke('no_such_command'));

report.storedBefore = localStorage.getItem('probe-runs');
localStorage.setItem('probe-runs', String(Number(report.storedBefore || 0) + 1));

// A page of another origin inside a frame must not be answered by the shell.
report.frame = await new Promise((resolve) => {
  window.addEventListener('message', (event) => resolve(event.data), { once: true });
  const frame = document.createElement('iframe');
  frame.src = `${proxy}/api/frame`;
  document.body.append(frame);
});

// Every key the page sees (page shortcuts must reach it before the menu's accelerators), and
// every width it is laid out at (the page zoom changes it).
const tell = (combo) => fetch(`${proxy}/api/key?combo=${encodeURIComponent(combo)}`).catch(() => {});
window.addEventListener('keydown', (event) => tell(`${event.ctrlKey ? 'ctrl-' : ''}${event.key}`));
window.addEventListener('resize', () => tell(`width-${window.innerWidth}`));

// Left hanging on purpose: quitting must not wait for it.
fetch(`${proxy}/api/hang`).catch(() => {});

await fetch(`${proxy}/api/report?run=${encodeURIComponent(report.storedBefore ?? '')}`, {
  method: 'POST',
  headers: { 'Content-Type': 'application/json' },
  body: JSON.stringify(report),
});
