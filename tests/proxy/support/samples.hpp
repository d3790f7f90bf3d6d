#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "response.hpp"

namespace tvr::proxy::testing {

// The cross-origin header set every reply must end with, written out independently of the proxy.
extern const std::vector<Header> expected_cors_headers;

// `text` compressed as one gzip member.
std::string gzip(std::string_view text);

}  // namespace tvr::proxy::testing
