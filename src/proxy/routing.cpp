/*
 * Sorts requests by method first, then by a case-sensitive prefix, so "/api" without its closing
 * slash is refused.
 */
#include "routing.hpp"

namespace tvr::proxy {

Route route_for(std::string_view method, std::string_view target) {
  if (method == "OPTIONS") return Route::preflight;
  if (target.starts_with("/api/") || target.starts_with("/wxcx/")) return Route::forward;
  return Route::refuse;
}

// Without a "?" find gives npos, and substr then keeps the whole target.
std::string_view request_path(std::string_view target) { return target.substr(0, target.find('?')); }

}  // namespace tvr::proxy
