// Placeholder entry until the client lands: proves module loading and a lazily imported chunk.
window.__tvrBoot = { started: performance.now() };
import('./late.js').then((m) => {
  document.getElementById('app').textContent = m.greeting();
  window.__tvrBoot.chunkLoaded = true;
});
