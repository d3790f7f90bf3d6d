#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tvr::assets {

// The content of one complete Brotli stream; nothing when the stream is
// corrupt, truncated or followed by stray bytes.
std::optional<std::string> brotli_decompress(std::string_view stream);

}  // namespace tvr::assets
