// The question audio of a practice session: one player at a time, its position polled every
// 300 ms while it plays. Its fields in the session's state are AUDIO_IDLE's; `createAudio`
// is the session's service of that name and `timers` its interval timers.
import { formatMediaTime } from './question_view';

export const AUDIO_POLL_MS = 300;
export const AUDIO_FAILED_TEXT = '音频播放失败';

export const AUDIO_IDLE = Object.freeze({
  audio_current_url: '',
  audio_playing: false,
  audio_loading: false,
  audio_completed: false,
  audio_position: 0,
  audio_duration: 0,
  audio_time_text: '00:00 / 00:00',
});

export function createQuestionAudio({ state, set, createAudio, timers, toast }) {
  let player = null;
  let poll = null;

  function setAudio(patch) {
    const position = patch.audio_position ?? state.audio_position;
    const duration = patch.audio_duration ?? state.audio_duration;
    set({ ...patch, audio_time_text: `${formatMediaTime(position)} / ${formatMediaTime(duration)}` });
  }

  function stopPoll() {
    if (poll !== null) timers.clearInterval(poll);
    poll = null;
  }

  function startPoll() {
    stopPoll();
    poll = timers.setInterval(() => {
      if (!player) return;
      const duration = Number(player.duration);
      setAudio({
        audio_position: Number(player.currentTime) || 0,
        ...(duration > 0 ? { audio_duration: duration } : {}),
      });
    }, AUDIO_POLL_MS);
  }

  function destroyPlayer() {
    stopPoll();
    if (player) {
      try {
        player.destroy();
      } catch (error) {
        console.warn('audio player destroy failed', error);
      }
    }
    player = null;
  }

  function stop() {
    if (!player && !state.audio_current_url) return;
    destroyPlayer();
    set({ ...AUDIO_IDLE });
  }

  function start(url) {
    destroyPlayer();
    setAudio({ ...AUDIO_IDLE, audio_current_url: url, audio_loading: true });
    const own = createAudio(url, {
      onCanPlay() {
        if (player !== own || !state.audio_loading) return;
        const duration = Number(own.duration);
        setAudio({ audio_loading: false, audio_duration: duration > 0 ? duration : 0, audio_playing: true });
        own.play();
        startPoll();
      },
      onEnded() {
        if (player !== own) return;
        stopPoll();
        setAudio({ audio_playing: false, audio_completed: true, audio_position: 0 });
      },
      onError() {
        if (player !== own) return;
        stopPoll();
        setAudio({ audio_loading: false, audio_playing: false });
        toast(AUDIO_FAILED_TEXT);
      },
    });
    player = own;
  }

  // Plays `url` from the start, or pauses, resumes or replays it when it is the one loaded.
  function toggle(url) {
    if (!url) return;
    if (url !== state.audio_current_url || !player) {
      start(url);
      return;
    }
    if (state.audio_loading) return;
    if (state.audio_completed) {
      player.seek(0);
      player.play();
      setAudio({ audio_completed: false, audio_playing: true, audio_position: 0 });
      startPoll();
    } else if (state.audio_playing) {
      player.pause();
      stopPoll();
      setAudio({ audio_playing: false });
    } else {
      player.play();
      setAudio({ audio_playing: true });
      startPoll();
    }
  }

  // `value`: 0 to 100 along the track.
  function seek(value) {
    if (!player || !(state.audio_duration > 0)) return;
    const seconds = Math.min(100, Math.max(0, Number(value) || 0)) / 100 * state.audio_duration;
    player.seek(seconds);
    setAudio({ audio_position: seconds });
  }

  return { toggle, seek, stop };
}
