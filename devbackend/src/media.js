// Question audio and video under /media/, with the content type of each file and byte
// ranges (the web view's media loader asks for ranges). The video's sound is Vorbis:
// Chromium's player crashed on the Opus track GStreamer's WebM muxer wrote.
// The files were made once with GStreamer (Debian's gstreamer1.0-tools and plugins):
//   gst-launch-1.0 audiotestsrc num-buffers=75 samplesperbuffer=960 freq=660 volume=0.4 ! audio/x-raw,rate=48000,channels=1 ! audioconvert ! opusenc bitrate=16000 ! oggmux ! filesink location=question.ogg
//   gst-launch-1.0 webmmux name=mux ! filesink location=question.webm videotestsrc num-buffers=30 pattern=ball ! video/x-raw,width=160,height=120,framerate=15/1 ! vp8enc target-bitrate=64000 keyframe-max-dist=15 deadline=1 ! queue ! mux. audiotestsrc num-buffers=50 samplesperbuffer=960 freq=440 volume=0.3 ! audio/x-raw,rate=48000,channels=1 ! audioconvert ! vorbisenc ! queue ! mux.
import { fileURLToPath } from 'node:url';
import send from 'send';

const MEDIA_DIR = fileURLToPath(new URL('../media/', import.meta.url));
const MEDIA_PATH = /^\/media\/([\w-]+\.\w+)$/;

// Starts replying when the path names a media file and returns true; false otherwise.
export function serveMedia(req, pathname, res) {
  const match = MEDIA_PATH.exec(pathname);
  if (!match) return false;
  send(req, match[1], { root: MEDIA_DIR, index: false }).pipe(res);
  return true;
}
