#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "answer.hpp"
#include "client_pool.hpp"

namespace tvr::proxy {

struct UpstreamRequest {
  std::string method;
  std::string url;
  std::vector<Header> headers;  // sent in this order
  std::string body;             // sent only when not empty
};

struct UpstreamAnswer {
  unsigned status = 0;
  std::optional<std::string> content_type;  // the first Content-Type value, as received
  std::string body;                         // complete and gzip-decoded, unless body_error is set
  std::optional<std::string> body_error;    // the body could not be read or decoded
};

// No HTTP answer at all: name resolution, connection, TLS, too many redirects, a malformed URL.
struct TransportFailure {
  std::string description;  // without any URL query
};

// One exchange with the backend on a reset client from `clients`, following redirects itself;
// blocks until the whole answer is in. Certificates are verified against `ca_pem` only.
std::expected<UpstreamAnswer, TransportFailure> send_upstream(UpstreamRequest request, std::string_view ca_pem,
                                                              ClientPool& clients);

}  // namespace tvr::proxy
