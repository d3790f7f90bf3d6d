#include "admission.hpp"

#include <algorithm>

#include "app_config.hpp"
#include "header_rules.hpp"
#include "log.hpp"
#include "routing.hpp"

namespace tvr::proxy {

namespace {

bool is_digits(std::string_view text) {
  return !text.empty() && text.size() <= 5 && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// Host must name the proxy's own address: a rebound domain name arrives with its own name here.
bool is_own_host(std::span<const std::string_view> hosts, unsigned short port) {
  if (hosts.size() != 1) return false;
  const std::string suffix = ":" + std::to_string(port);
  return iequals(hosts.front(), "127.0.0.1" + suffix) || iequals(hosts.front(), "localhost" + suffix);
}

// The app's own origin, or a page served from loopback over plain HTTP (the browser tests serve
// the client so). A request without Origin does not come from a web page and passes.
bool is_allowed_origin(std::span<const std::string_view> origins) {
  if (origins.empty()) return true;
  if (origins.size() != 1) return false;
  const std::string_view origin = origins.front();
  if (origin == config::app_origin) return true;
  for (const std::string_view loopback : {"http://127.0.0.1", "http://localhost"}) {
    if (!origin.starts_with(loopback)) continue;
    const std::string_view rest = origin.substr(loopback.size());
    if (rest.empty() || (rest.front() == ':' && is_digits(rest.substr(1)))) return true;
  }
  return false;
}

// RFC 9112 section 6.1: a request whose final transfer coding is not chunked cannot be framed, and
// the proxy hands no other coding on; only a single "chunked" is accepted.
bool is_plain_chunked(std::span<const std::string_view> values) {
  if (values.empty()) return true;
  int codings = 0;
  bool all_chunked = true;
  for (const std::string_view value : values) {
    for (const std::string_view coding : list_items(value)) {
      ++codings;
      all_chunked = all_chunked && iequals(coding, "chunked");
    }
  }
  return codings == 1 && all_chunked;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool has_dot_segments(std::string_view target) {
  const std::string_view path = request_path(target);
  std::string decoded;
  decoded.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size() && hex_value(path[i + 1]) >= 0 && hex_value(path[i + 2]) >= 0) {
      decoded.push_back(static_cast<char>(hex_value(path[i + 1]) * 16 + hex_value(path[i + 2])));
      i += 2;
    } else {
      decoded.push_back(path[i]);
    }
  }
  std::string_view rest = decoded;
  for (;;) {
    const auto end = rest.find_first_of("/\\");
    const std::string_view segment = rest.substr(0, end);
    if (segment == "." || segment == "..") return true;
    if (end == std::string_view::npos) return false;
    rest.remove_prefix(end + 1);
  }
}

std::optional<Rejection> admit(const RequestHead& head, unsigned short port, std::uint64_t body_limit) {
  if (!is_own_host(head.hosts, port)) {
    return Rejection{403, "desktop proxy only serves requests for its own address", "foreign host", true};
  }
  if (!is_allowed_origin(head.origins)) {
    return Rejection{403, "desktop proxy only serves the app", "foreign origin", true};
  }
  if (!is_plain_chunked(head.transfer_encodings)) {
    return Rejection{400, "desktop proxy only accepts the chunked transfer coding", "unsupported transfer coding",
                     true};
  }
  if (has_dot_segments(head.target)) {
    return Rejection{400, "desktop proxy refuses paths with dot segments", "dot segments", false};
  }
  if (head.content_length && *head.content_length > body_limit) return body_too_large(body_limit);
  return std::nullopt;
}

Rejection body_too_large(std::uint64_t body_limit) {
  return Rejection{413, "request body too large: more than " + std::to_string(body_limit) + " bytes",
                   "body too large", true};
}

std::string refusal_line(std::string_view cause, std::string_view method, std::string_view target) {
  return concat("proxy ", cause, ", refused: ", method, " ", request_path(target));
}

}  // namespace tvr::proxy
