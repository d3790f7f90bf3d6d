#pragma once

// Which requests the proxy serves at all: only the app's own (a web site in the user's browser,
// also one that rebinds its name to 127.0.0.1, must not use it as a relay), and only well-formed
// ones. Decided on the request head, before any routing.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tvr::proxy {

struct RequestHead {
  std::string_view target;
  std::span<const std::string_view> hosts;                // every Host value
  std::span<const std::string_view> origins;              // every Origin value
  std::span<const std::string_view> transfer_encodings;   // every Transfer-Encoding value
  std::optional<std::uint64_t> content_length;
};

struct Rejection {
  unsigned status;
  std::string reason;      // the error reply's reason
  std::string_view cause;  // what the refusal log line names
  bool close;              // the connection cannot carry a further request
};

// Nothing when the request may go on to routing. `port` is the one the proxy listens on.
std::optional<Rejection> admit(const RequestHead& head, unsigned short port, std::uint64_t body_limit);

// The reply to a body that turns out larger than `body_limit` while it is read.
Rejection body_too_large(std::uint64_t body_limit);

// Whether the path of `target` (up to "?") has a "." or ".." segment, also percent-encoded or
// between backslashes, as servers that decode or normalise the path would see it.
bool has_dot_segments(std::string_view target);

// The log line of a request the proxy refuses to serve: "proxy <cause>, refused: <method> <path>".
std::string refusal_line(std::string_view cause, std::string_view method, std::string_view target);

}  // namespace tvr::proxy
