#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app_config.hpp"

namespace tvr::assets {

// The origin every page of the web client lives on.
inline constexpr std::string_view app_origin = config::app_origin;

// The asset path a request URL on the app scheme asks for: query and fragment
// dropped, percent-decoded (invalid UTF-8 becomes U+FFFD), without the leading
// "/". The bare root and any URL outside the app origin ask for "index.html".
std::string request_path(std::string_view url);

// The asset keys to try for a request path, best first; the last one is the
// entry page so that every request can be replied to.
std::array<std::string, 4> candidate_keys(std::string_view path);

}  // namespace tvr::assets
