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

// One answer of the proxy to the web view, independent of the HTTP server library.
struct Answer {
  unsigned status = 200;
  std::vector<Header> headers;  // in sending order
  std::string body;
};

inline constexpr std::string_view default_content_type = "application/json; charset=utf-8";

// `text` as the inside of a JSON string (RFC 8259): quotation mark and reverse solidus escaped,
// characters below U+0020 escaped, everything else unchanged.
std::string json_escape(std::string_view text);

// The proxy's own JSON error answer: {"error_code":-status,"error_reason":"reason"} with CORS.
Answer proxy_error(unsigned status, std::string_view reason);

// `answer` with the cross-origin header set appended.
Answer with_cors(Answer answer);

// The answer to every OPTIONS request: 204, no body, no Content-Type, CORS.
Answer preflight_answer();

}  // namespace tvr::proxy
