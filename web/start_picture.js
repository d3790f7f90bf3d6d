// The start picture: the markup of the home a signed-in user last saw, painted before the
// client's code is parsed and mounted, and taken away once the client's own first screen is
// painted under it. It is a plain script, not a module, so that it runs in place; it loads the
// client's entry once the picture is painted (at once without one). The client reaches it
// through `tvrStartPicture` (web/core/start_picture.js).
//
// The client drops the picture whenever it would no longer be what the next start shows (another
// session, another exam, home sent elsewhere). The picture cannot be clicked or focused: it
// stands for a screen whose code is not there yet. Inline scripts and handlers in stored
// markup could not run under the app's content policy.
(() => {
  const KEY = 'tvr_start_picture';
  // The client's entry, named by the build, so that it is loaded from here.
  const entry = document.currentScript.dataset.entry;
  // Markup belongs to the build that wrote it: another build's styles may not fit it.
  const build = [entry, ...Array.from(document.querySelectorAll('link[rel="stylesheet"]'), (link) => link.getAttribute('href'))].join(' ');

  function keptMarkup() {
    try {
      const kept = JSON.parse(localStorage.getItem(KEY));
      return kept && kept.build === build && typeof kept.markup === 'string' ? kept.markup : null;
    } catch {
      return null;
    }
  }

  function loadClient() {
    const script = document.createElement('script');
    script.type = 'module';
    script.crossOrigin = '';
    script.src = entry;
    document.head.append(script);
  }

  // Only a start at the app's own address goes on to home; a reload of another screen opens that.
  const opensStart = ['', '/'].includes(location.hash.replace(/^#/, ''));

  let shown = null;
  const markup = opensStart ? keptMarkup() : null;
  if (markup) {
    shown = document.createElement('div');
    shown.className = 'tvr-start-picture';
    shown.inert = true;
    shown.setAttribute('aria-hidden', 'true');
    shown.innerHTML = markup;
    document.body.append(shown);
    performance.mark('start-picture-shown');
    requestAnimationFrame(() => setTimeout(() => {
      performance.mark('start-picture-painted');
      loadClient();
    }, 0));
  } else {
    loadClient();
  }

  globalThis.tvrStartPicture = Object.freeze({
    keep(nextMarkup) {
      try {
        localStorage.setItem(KEY, JSON.stringify({ build, markup: nextMarkup }));
      } catch (error) {
        console.warn('start picture not kept', error);
      }
    },
    drop() {
      try {
        localStorage.removeItem(KEY);
      } catch (error) {
        console.warn('start picture not dropped', error);
      }
    },
    // Taken away after the next frame, which paints the client's screen under it.
    retire() {
      if (!shown) return;
      const picture = shown;
      shown = null;
      requestAnimationFrame(() => setTimeout(() => {
        picture.remove();
        performance.mark('start-picture-retired');
      }, 0));
    },
  });
})();
