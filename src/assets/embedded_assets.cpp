/*
 * Binds key lookups and scheme replies to the embedded asset table, so callers pass only a key or
 * URL.
 */
#include "tvr/assets/embedded_assets.hpp"

namespace tvr::assets {

std::optional<std::string> lookup(std::string_view key) { return embedded_assets().lookup(key); }

SchemeReply reply_to_scheme_request(std::string_view url) {
  return reply_to_scheme_request(url, [](std::string_view key) { return lookup(key); });
}

}  // namespace tvr::assets
