#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "response.hpp"
#include "upstream.hpp"

namespace tvr::proxy {

struct IncomingRequest {
  std::string method;
  std::string target;           // exactly as on the request line
  std::vector<Header> headers;  // in arrival order
  std::string body;
};

// The Content-Type sent to the web view for an upstream value: trimmed, or the default when there
// is none or it cannot be carried as a header value.
std::string relayed_content_type(std::optional<std::string_view> upstream);

// Forwards a routed request to `base` followed by its target and turns the outcome into the
// reply for the web view, writing the upstream log line. Nothing when the page went away while
// it waited.
std::optional<Response> forward_request(IncomingRequest request, std::string_view base, const UpstreamContext& context);

}  // namespace tvr::proxy
