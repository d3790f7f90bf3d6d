/*
 * Picks the upstream base from the environment or the built-in configuration, checking the
 * environment's value byte by byte first.
 */
#include <cstdlib>
#include <string_view>

#include "app_config.hpp"
#include "proxy.hpp"

namespace tvr::proxy {

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length;
    char32_t code;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code = lead & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is invalid; this also keeps the loop below within
    // bounds.
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Indexed by sequence length, to reject overlong forms: E2 82 AC gives 0x20AC, above 0x800,
    // and passes, while C0 80 gives 0, below 0x80, and fails.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

}  // namespace

std::string proxy_target() {
  // The null test comes first, since a string_view must not be built from a null pointer.
  if (const char* value = std::getenv("TVR_PROXY_TARGET"); value != nullptr && is_valid_utf8(value)) return value;
  return std::string(config::backend_base);
}

}  // namespace tvr::proxy
