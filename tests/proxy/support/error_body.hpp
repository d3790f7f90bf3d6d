#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tvr::proxy::testing {

struct ErrorBody {
  long long error_code;
  std::string error_reason;
};

// Parses the error reply form {"error_code":N,"error_reason":"..."} as strict JSON (RFC 8259
// string rules, escapes decoded); nothing when the text is not exactly that.
std::optional<ErrorBody> parse_error_body(std::string_view json);

}  // namespace tvr::proxy::testing
