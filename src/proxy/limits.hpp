#pragma once

// Every time and size limit of the proxy, with the values the application runs with. Tests start
// proxies with shorter ones.

#include <chrono>
#include <cstddef>
#include <string>

namespace tvr::proxy {

struct Limits {
  // A kept-alive page connection idle this long between requests is closed, freeing its worker.
  std::chrono::milliseconds request_wait = std::chrono::seconds(60);
  // Each step on a page connection after a request's first byte: reading the rest of its head,
  // reading its body, writing the reply. The page is on the same machine; a step this slow
  // means a stuck or hostile peer.
  std::chrono::milliseconds page_step = std::chrono::seconds(10);
  // A whole backend exchange, redirects included. The page's request layer gives up after 60 s:
  // ending first lets it receive the reason, and frees the worker even when the page connection
  // is dead rather than closed.
  std::chrono::milliseconds upstream_exchange = std::chrono::seconds(50);
  // A backend exchange in which not a byte moves either way for this long has stalled. A slow
  // upload or reply that keeps moving runs on, up to `upstream_exchange`.
  std::chrono::milliseconds upstream_stall = std::chrono::seconds(20);
  // The largest real request is one picture upload, scaled by the client to at most 1600 px a
  // side as JPEG quality 0.8: about 1.6 MB even for pure noise, a few hundred kB for a photo.
  // The margin also lets through the unscaled original the picker falls back to when it cannot
  // scale, for most camera photos.
  std::size_t request_body = 8 * 1024 * 1024;
  // A backend reply as received and after gzip decoding. Replies are JSON, the largest a page of
  // questions with their explanations, far below this.
  std::size_t reply_body = 32 * 1024 * 1024;
};

// A limit as failure descriptions name it: "20 s", or "250 ms" when not whole seconds.
inline std::string duration_text(std::chrono::milliseconds limit) {
  const auto ms = limit.count();
  return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

}  // namespace tvr::proxy
