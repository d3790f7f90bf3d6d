/*
 * Parses one fixed error reply text by moving a cursor over it from left to right.
 * parse_error_body lists the expected pieces in order, and Reader matches each one at the cursor
 * and moves past it. The first piece that doesn't fit ends the parse with nothing, so no partly
 * filled result gets out.
 */
#include "error_body.hpp"

#include <charconv>

namespace tvr::proxy::testing {

namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Compares byte for byte and moves the cursor on a match alone, so spaces between tokens or
  // swapped keys make the parse fail.
  bool literal(std::string_view expected) {
    if (!text_.substr(at_).starts_with(expected)) return false;
    at_ += expected.size();
    return true;
  }

  // A number beyond the range of long long gives nothing. For 12.5 it stops at the dot, and the
  // caller's next literal then fails.
  std::optional<long long> integer() {
    long long value = 0;
    const auto [end, error] = std::from_chars(text_.data() + at_, text_.data() + text_.size(), value);
    if (error != std::errc{}) return std::nullopt;
    at_ = static_cast<std::size_t>(end - text_.data());
    return value;
  }

  std::optional<std::string> string() {
    if (!literal("\"")) return std::nullopt;
    std::string out;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;  // raw control characters are not JSON
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return std::nullopt;
      switch (const char e = text_[at_++]) {
        case '"': case '\\': case '/': out += e; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          auto code = hex4();
          if (!code) return std::nullopt;
          if (*code >= 0xD800 && *code <= 0xDBFF) {
            if (!literal("\\u")) return std::nullopt;
            const auto low = hex4();
            if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;
            // Joins a surrogate pair, ten bits from each half: D83D and DE00 give 0x10000 + (0x3D
            // << 10) + 0x200 = 0x1F600.
            code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
          }
          append_utf8(out, *code);
          break;
        }
        default: return std::nullopt;
      }
    }
    return std::nullopt;
  }

  bool at_end() const { return at_ == text_.size(); }

 private:
  std::optional<char32_t> hex4() {
    if (at_ + 4 > text_.size()) return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, value, 16);
    // from_chars stops quietly at the first character that isn't a hex digit, so 12G4 would pass
    // as 0x12 without the check on end.
    if (error != std::errc{} || end != text_.data() + at_ + 4) return std::nullopt;
    at_ += 4;
    return value;
  }

  // The lead byte tells the length, and each later byte carries six bits: U+00E9 becomes C3 A9.
  static void append_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<ErrorBody> parse_error_body(std::string_view json) {
  Reader reader(json);
  if (!reader.literal("{\"error_code\":")) return std::nullopt;
  const auto code = reader.integer();
  if (!code || !reader.literal(",\"error_reason\":")) return std::nullopt;
  auto reason = reader.string();
  // at_end refuses anything after the closing brace, even a newline.
  if (!reason || !reader.literal("}") || !reader.at_end()) return std::nullopt;
  return ErrorBody{*code, std::move(*reason)};
}

}  // namespace tvr::proxy::testing
