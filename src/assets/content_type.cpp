/*
 * Chooses a Content-Type from a request path and the file's bytes. content_type_for ties the steps
 * together: it settles SVG by name, then asks the sniffer, and turns to the extension table only
 * when the sniffer finds nothing, as it does for ordinary scripts and style sheets. The returned
 * views point at string literals, so they stay valid after the path and body are gone.
 */
#include "tvr/assets/content_type.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace tvr::assets {
namespace {

using namespace std::string_view_literals;

struct Signature {
  std::string_view prefix;
  std::string_view content_type;
};

// Binary signatures at offset 0. WebP needs its own check: its "RIFF" header
// holds the file size before the "WEBP" tag.
constexpr std::array binary_signatures{
    Signature{"\x89PNG\r\n\x1a\n"sv, "image/png"},
    Signature{"\xff\xd8\xff"sv, "image/jpeg"},
    Signature{"GIF87a"sv, "image/gif"},
    Signature{"GIF89a"sv, "image/gif"},
    Signature{"PK\x03\x04"sv, "application/zip"},
};

// Markup openings as browsers sniff them: after leading white space, matched
// without regard to ASCII case, and (for tags) followed by a space or ">".
constexpr std::array html_tags{
    "<!DOCTYPE HTML"sv, "<HTML"sv, "<HEAD"sv, "<SCRIPT"sv, "<IFRAME"sv, "<H1"sv, "<DIV"sv, "<FONT"sv, "<TABLE"sv,
    "<A"sv,             "<STYLE"sv, "<TITLE"sv, "<B"sv,      "<BODY"sv,   "<BR"sv, "<P"sv,   "<!--"sv,
};
// Unlike the HTML tags, this is matched with exact case and without looking at the character that
// follows.
constexpr std::string_view xml_declaration = "<?xml";

constexpr std::array extension_types{
    std::pair{"bin"sv, "application/octet-stream"sv},
    std::pair{"css"sv, "text/css"sv},
    std::pair{"less"sv, "text/css"sv},
    std::pair{"sass"sv, "text/css"sv},
    std::pair{"styl"sv, "text/css"sv},
    std::pair{"csv"sv, "text/csv"sv},
    std::pair{"html"sv, "text/html"sv},
    std::pair{"ico"sv, "image/vnd.microsoft.icon"sv},
    std::pair{"js"sv, "text/javascript"sv},
    std::pair{"mjs"sv, "text/javascript"sv},
    std::pair{"json"sv, "application/json"sv},
    std::pair{"jsonld"sv, "application/ld+json"sv},
    std::pair{"mp4"sv, "video/mp4"sv},
    std::pair{"rtf"sv, "application/rtf"sv},
    std::pair{"svg"sv, "image/svg+xml"sv},
    std::pair{"txt"sv, "text/plain"sv},
};

constexpr std::string_view svg_type = "image/svg+xml";
constexpr std::string_view fallback_type = "text/html";

bool is_markup_space(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// Changes only a to z and ignores the locale; other bytes, including those of multi-byte UTF-8
// characters, pass through unchanged.
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Only the text is folded, so upper_prefix must already be in upper case; a prefix of "<html"
// would never match.
bool starts_with_ignoring_case(std::string_view text, std::string_view upper_prefix) {
  return text.size() >= upper_prefix.size() &&
         std::ranges::equal(text.substr(0, upper_prefix.size()), upper_prefix,
                            [](char a, char b) { return ascii_upper(a) == b; });
}

bool opens_with_html_tag(std::string_view text) {
  return std::ranges::any_of(html_tags, [text](std::string_view tag) {
    // The character after the tag separates names that share a beginning: "<body>" fails for "<B"
    // because an "o" follows, then matches "<BODY". A text that ends right after the tag does not
    // match.
    return starts_with_ignoring_case(text, tag) && text.size() > tag.size() &&
           (text[tag.size()] == ' ' || text[tag.size()] == '>');
  });
}

bool is_webp(std::string_view body) {
  // Bytes 0 to 3 hold "RIFF", 4 to 7 the size and 8 to 13 "WEBPVP", hence the minimum of 14.
  // Checking the size first also keeps substr from throwing on a short body.
  return body.size() >= 14 && body.starts_with("RIFF") && body.substr(8, 6) == "WEBPVP";
}

}  // namespace

std::optional<std::string_view> sniff_content_type(std::string_view body) {
  for (const auto& signature : binary_signatures) {
    if (body.starts_with(signature.prefix)) return signature.content_type;
  }
  if (is_webp(body)) return "image/webp";

  // Binary signatures were tested at offset 0 before this skip. A body that is empty or all white
  // space leaves an empty text, which matches nothing.
  const auto text_start = std::ranges::find_if_not(body, is_markup_space);
  const std::string_view text = body.substr(static_cast<std::size_t>(text_start - body.begin()));
  if (opens_with_html_tag(text)) return "text/html";
  if (text.starts_with(xml_declaration)) return "text/xml";
  return std::nullopt;
}

std::string_view content_type_by_extension(std::string_view path) {
  // The search covers the whole path, so "v1.2/page" yields the extension "2/page", which is not
  // in the table and gives the fallback.
  const auto dot = path.rfind('.');
  if (dot == std::string_view::npos) return fallback_type;
  const std::string_view extension = path.substr(dot + 1);
  const auto* entry = std::ranges::find(extension_types, extension, &decltype(extension_types)::value_type::first);
  return entry == extension_types.end() ? fallback_type : entry->second;
}

std::string_view content_type_for(std::string_view path, std::string_view body) {
  // Has to precede sniffing, because an SVG file that opens with an XML declaration would
  // otherwise be reported as text/xml.
  if (path.ends_with(".svg")) return svg_type;
  if (const auto sniffed = sniff_content_type(body)) return *sniffed;
  return content_type_by_extension(path);
}

}  // namespace tvr::assets
