#pragma once

#include <string_view>

namespace tvr::proxy {

enum class Route { preflight, forward, refuse };

inline constexpr std::string_view unsupported_path_reason = "desktop proxy only supports /api and /wxcx";

// OPTIONS on any path is a pre-flight; targets starting byte for byte with "/api/" or "/wxcx/"
// are forwarded; everything else is refused.
Route route_for(std::string_view method, std::string_view target);

// The request target up to its first "?": what log lines show.
std::string_view request_path(std::string_view target);

}  // namespace tvr::proxy
