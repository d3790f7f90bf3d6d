#include "tvr/assets/utf8_text.hpp"

#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

namespace tvr::assets {

// ICU substitutes U+FFFD per maximal subpart, the Unicode-recommended practice
// that browsers follow too.
std::string to_valid_utf8(std::string_view bytes) {
  std::string text;
  icu::UnicodeString::fromUTF8(icu::StringPiece(bytes.data(), static_cast<std::int32_t>(bytes.size())))
      .toUTF8String(text);
  return text;
}

}  // namespace tvr::assets
