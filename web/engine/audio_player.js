// The question audio player the session asks for: one media element per URL.
export function createAudioPlayer(url, { onCanPlay, onEnded, onError }) {
  const element = new Audio();
  let destroyed = false;
  element.preload = 'auto';
  element.addEventListener('canplay', () => onCanPlay?.(), { once: true });
  element.addEventListener('ended', () => onEnded?.());
  element.addEventListener('error', () => { if (!destroyed) onError?.(element.error); });
  element.src = url;
  return {
    play: () => element.play().catch((error) => {
      // A pause or a new source during start-up rejects the play request; that is no failure.
      if (error?.name !== 'AbortError') onError?.(error);
    }),
    pause: () => element.pause(),
    seek: (seconds) => { element.currentTime = seconds; },
    destroy() {
      destroyed = true;
      element.pause();
      element.removeAttribute('src');
      element.load();
    },
    get currentTime() {
      return element.currentTime || 0;
    },
    get duration() {
      return Number.isFinite(element.duration) ? element.duration : 0;
    },
  };
}
