/*
 * Turns one routed request into one backend exchange and its outcome into the reply for the page.
 * forward_request filters the headers, sends, then logs the outcome before it chooses between no
 * reply, the proxy's own 502 and the upstream status with its body. An upstream 4xx or 5xx counts
 * as an answer, not as a transport failure, and is relayed.
 */
#include "forward.hpp"

#include <algorithm>

#include "header_rules.hpp"
#include "log.hpp"
#include "routing.hpp"

namespace tvr::proxy {

namespace {

// Visible characters, obs-text, space and tab: what a header value may hold.
bool is_header_value(std::string_view value) {
  return std::ranges::none_of(value, [](char c) {
    // As a plain char, 0xE9 could be negative and would then fall below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t') || byte == 0x7f;
  });
}

}  // namespace

std::string relayed_content_type(std::optional<std::string_view> upstream) {
  if (!upstream) return std::string(default_content_type);
  const auto first = upstream->find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::string(default_content_type);
  const auto trimmed = upstream->substr(first, upstream->find_last_not_of(" \t") - first + 1);
  return is_header_value(trimmed) ? std::string(trimmed) : std::string(default_content_type);
}

std::optional<Response> forward_request(IncomingRequest request, std::string_view base, const UpstreamContext& context) {
  const std::string path(request_path(request.target));
  auto outcome = send_upstream(
      UpstreamRequest{.method = request.method,
                      .url = std::string(base) + request.target,
                      .headers = forwarded_headers(request.headers),
                      .body = std::move(request.body)},
      context);

  if (!outcome) {
    log_line(concat("proxy upstream transport error: ", request.method, " ", path, " -> ", outcome.error().description));
    if (outcome.error().page_gone) return std::nullopt;
    return proxy_error(502, "proxy upstream failed: " + outcome.error().description);
  }

  const UpstreamResponse& upstream = *outcome;
  const bool is_error = upstream.status >= 400 && upstream.status <= 599;
  const std::string status = std::to_string(upstream.status);
  log_line(concat(is_error ? "proxy upstream status error: " : "proxy upstream status: ", request.method, " ", path,
                  " -> ", status));
  // The head arrived but the body is unusable, so even an upstream 404 becomes a 502 here.
  if (upstream.body_error) {
    return proxy_error(502, (is_error ? "read upstream error failed: " : "read upstream response failed: ") +
                                *upstream.body_error);
  }
  // Of the upstream headers only Content-Type is passed on. The body is moved through `outcome`
  // because `upstream` is a const reference to the same object.
  return with_cors(Response{.status = upstream.status,
                            .headers = {{"Content-Type", relayed_content_type(upstream.content_type)}},
                            .body = std::move(outcome->body)});
}

}  // namespace tvr::proxy
