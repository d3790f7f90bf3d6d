#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "response.hpp"
#include "client_pool.hpp"
#include "limits.hpp"

namespace tvr::proxy {

struct UpstreamRequest {
  std::string method;
  std::string url;
  std::vector<Header> headers;  // sent in this order
  std::string body;             // sent only when not empty
};

struct UpstreamResponse {
  unsigned status = 0;
  std::optional<std::string> content_type;  // the first Content-Type value, as received
  std::string body;                         // complete and gzip-decoded, unless body_error is set
  std::optional<std::string> body_error;    // the body could not be read or decoded
};

// No HTTP response at all: name resolution, connection, TLS, too many redirects, a refused redirect,
// a malformed URL, a time limit, or the page gone.
struct TransportFailure {
  std::string description;  // without any URL query
  bool page_gone = false;   // cancelled because the page closed its connection: nobody to reply to
};

// What an exchange runs with.
struct UpstreamContext {
  std::string_view ca_pem;  // the only roots certificates are verified against
  ClientPool& clients;
  const Limits& limits;
  // Whether a connected address is this machine's or its networks': a redirect may lead there only
  // when the backend itself is there.
  const std::function<bool(std::string_view ip)>& is_internal;
  std::function<bool()> page_gone;  // asked while the exchange runs; true cancels it
};

// One exchange with the backend on a reset client from the pool, following redirects itself;
// blocks until the whole response is in, or a limit of `context.limits` ends it.
std::expected<UpstreamResponse, TransportFailure> send_upstream(UpstreamRequest request, const UpstreamContext& context);

}  // namespace tvr::proxy
