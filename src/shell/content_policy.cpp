#include "shell/content_policy.hpp"

#include <algorithm>

#include "app_config.hpp"

namespace tvr::shell {
namespace {

bool host_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool ipv6_character(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.'; }

bool digits(std::string_view text) {
  return !text.empty() && text.size() <= 5 && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// The sources a directive lists, skipping an empty one.
std::string sources(std::initializer_list<std::string_view> list) {
  std::string joined;
  for (std::string_view source : list) {
    if (source.empty()) continue;
    if (!joined.empty()) joined += ' ';
    joined += source;
  }
  return joined;
}

}  // namespace

std::string web_origin(std::string_view url) {
  std::string_view scheme;
  for (std::string_view candidate : {"http://", "https://"})
    if (url.starts_with(candidate)) scheme = candidate;
  if (scheme.empty()) return {};
  const std::string_view rest = url.substr(scheme.size());
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  std::string_view host = authority;
  std::string_view port;
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos || close == 1 || !std::ranges::all_of(authority.substr(1, close - 1), ipv6_character))
      return {};
    host = authority.substr(0, close + 1);
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return {};
      port = authority.substr(close + 2);
      if (!digits(port)) return {};
    }
  } else {
    const std::size_t colon = authority.find(':');
    host = authority.substr(0, colon);
    if (host.empty() || !std::ranges::all_of(host, host_character)) return {};
    if (colon != std::string_view::npos) {
      port = authority.substr(colon + 1);
      if (!digits(port)) return {};
    }
  }
  return std::string(scheme) + std::string(authority);
}

std::string content_security_policy(std::string_view backend_base) {
  // Backend pictures and media come from hosts its replies name (a store for files, not only
  // the API host), so any https host; this run's backend also when it is a loopback one over
  // plain http (the substitute backend). Pictures the client makes itself (the image
  // picker's previews) are blob: addresses, and its small icons are inlined as data:.
  // Backend rich text keeps its style attributes; style elements are not allowed. The
  // web-page screen frames the backend site, which this run's backend stands in for.
  const std::string backend = web_origin(backend_base);
  const std::string site = web_origin(config::backend_base);
  const std::string frames = sources({site, backend == site ? "" : backend});
  return "default-src 'none'; script-src 'self'; style-src 'self'; style-src-attr 'unsafe-inline'; "
         "img-src " + sources({"'self'", "data:", "blob:", "https:", backend}) + "; "
         "media-src " + sources({"https:", backend}) + "; "
         "connect-src " + std::string(config::proxy_origin) + "; "
         "frame-src " + (frames.empty() ? "'none'" : frames) + "; "
         "base-uri 'none'; form-action 'none'";
}

}  // namespace tvr::shell
