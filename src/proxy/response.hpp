#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tvr::proxy {

struct Header {
  std::string name;
  std::string value;
  friend bool operator==(const Header&, const Header&) = default;
};

// One response of the proxy to the web view, independent of the HTTP server library.
struct Response {
  unsigned status = 200;
  std::vector<Header> headers;  // in sending order
  std::string body;
};

inline constexpr std::string_view default_content_type = "application/json; charset=utf-8";

// `text` as the inside of a JSON string (RFC 8259): quotation mark and reverse solidus escaped,
// characters below U+0020 escaped, everything else unchanged.
std::string json_escape(std::string_view text);

// The proxy's own JSON error reply: {"error_code":-status,"error_reason":"reason"} with CORS.
Response proxy_error(unsigned status, std::string_view reason);

// `response` with the cross-origin header set appended.
Response with_cors(Response response);

// The reply to every OPTIONS request: 204, no body, no Content-Type, CORS.
Response preflight_response();

}  // namespace tvr::proxy
