#pragma once

#include <string>
#include <string_view>

namespace tvr::assets {

// The bytes as UTF-8 text: each maximal ill-formed subsequence becomes U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

}  // namespace tvr::assets
