// Exercises the shell from inside its own window and reports through the proxy. Like the web
// client, it calls nobody when the shell says its proxy is not listening: the port's holder
// would receive the calls.
const proxy = 'http://127.0.0.1:@TVR_PROXY_PORT@';
const settle = (promise) => promise.then((value) => ({ value }), (error) => ({ error: String(error && error.message || error) }));

if (window.__TVR__?.proxy?.listening === false) throw new Error('the proxy is not listening');

const report = {
  origin: location.origin,
  width: window.innerWidth,
  height: window.innerHeight,
  bridges: typeof window.__TVR_INTERNALS__?.invoke === 'function' && typeof window.__TVR__?.core?.invoke === 'function',
  proxyListening: window.__TVR__?.proxy?.listening,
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

// The content policy: an inline script does not run, and a picture from an origin the policy
// does not name is refused (the shell logs that, without the address's query).
const inline = document.createElement('script');
inline.textContent = 'window.probeInlineRan = true;';
document.head.append(inline);
report.inlineScriptRan = window.probeInlineRan === true;
new Image().src = 'http://127.0.0.1:1/refused.png?sid=probe-secret';

// A page of another origin inside a frame must not be replied to by the shell. It comes from
// the backend of this run, whose pages the policy lets the web-page screen frame.
const { base } = await (await fetch(`${proxy}/api/base`)).json();
report.frame = await new Promise((resolve) => {
  window.addEventListener('message', (event) => resolve(event.data), { once: true });
  const frame = document.createElement('iframe');
  frame.src = `${base}/api/frame`;
  document.body.append(frame);
});

// Every key the page sees (page shortcuts must reach it before the menu's accelerators), and
// every width it is laid out at (the page zoom changes it).
const tell = (combo) => fetch(`${proxy}/api/key?combo=${encodeURIComponent(combo)}`).catch(() => {});
window.addEventListener('keydown', (event) => tell(`${event.ctrlKey ? 'ctrl-' : ''}${event.key}`));
window.addEventListener('resize', () => tell(`width-${window.innerWidth}`));
// A new window asked for by the user's click goes to the system browser.
document.getElementById('new-window').addEventListener('click', () => window.open('https://example.test/new-window?from=probe', '_blank', 'noopener'));

// Left hanging on purpose: quitting must not wait for it.
fetch(`${proxy}/api/hang`).catch(() => {});

await fetch(`${proxy}/api/report?run=${encodeURIComponent(report.storedBefore ?? '')}`, {
  method: 'POST',
  headers: { 'Content-Type': 'application/json' },
  body: JSON.stringify(report),
});

// On N, navigations the window refuses, after which this page is still there to report keys:
// another host of the app scheme, a web page in the main frame (its request may start, as a
// frame's would, but it is not shown), and one whose server hangs up (no error page either).
// Asked for by the test, because a navigation that starts cancels the page's calls under way.
window.addEventListener('keydown', (event) => {
  if (event.key !== 'n') return;
  location.href = 'tvr://elsewhere/';
  setTimeout(() => { location.href = `${base}/api/elsewhere`; }, 500);
  setTimeout(() => { location.href = `${base}/api/dropped`; }, 1000);
});
