/*
 * Builds the replies that the proxy makes itself and adds the cross-origin headers. Error replies
 * and pre-flight replies both pass through `with_cors`, so a page of another origin can read them.
 */
#include "response.hpp"

#include <array>

namespace tvr::proxy {

std::string json_escape(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Compared as unsigned, since the bytes of UTF-8 sequences can be negative as plain char and
    // would pass for control characters.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20) {
          out += "\\u00";
          out += hex[byte >> 4];
          out += hex[byte & 0xf];
        } else {
          out += c;
        }
    }
  }
  return out;
}

Response proxy_error(unsigned status, std::string_view reason) {
  // Status 503 gives "error_code":-503; the reason is escaped so that quotes or line breaks in it
  // keep the JSON valid.
  Response response{.status = status,
                    .headers = {{"Content-Type", std::string(default_content_type)}},
                    .body = "{\"error_code\":-" + std::to_string(status) + ",\"error_reason\":\"" +
                            json_escape(reason) + "\"}"};
  return with_cors(std::move(response));
}

Response with_cors(Response response) {
  static const std::array<Header, 4> cors{{
      {"Access-Control-Allow-Origin", "*"},
      {"Access-Control-Allow-Headers",
       "Country, Content-Type, Authorization, X-Requested-With, Cache-Control, Pragma, Accept, "
       "Accept-Language"},
      {"Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE, OPTIONS"},
      {"Access-Control-Max-Age", "86400"},
  }};
  // Appends without looking for headers of the same name already present.
  response.headers.insert(response.headers.end(), cors.begin(), cors.end());
  return response;
}

Response preflight_response() { return with_cors(Response{.status = 204}); }

}  // namespace tvr::proxy
