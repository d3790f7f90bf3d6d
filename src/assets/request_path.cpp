#include "tvr/assets/request_path.hpp"

#include "tvr/assets/utf8_text.hpp"

namespace tvr::assets {
namespace {

constexpr std::string_view entry_page = "index.html";

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The part of the URL after the origin, or empty when the URL is not on the
// app origin. The authority must end right after "localhost": a host that only
// starts with it ("localhost.example", "localhost:8080") is another origin.
std::string_view path_on_app_origin(std::string_view url) {
  if (!url.starts_with(app_origin)) return {};
  const std::string_view rest = url.substr(app_origin.size());
  return rest.starts_with('/') ? rest : std::string_view{};
}

// Decodes "%XX" escapes; a "%" not followed by two hex digits stays as it is.
std::string percent_decode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex_value(text[i + 1]);
      const int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    decoded.push_back(text[i]);
  }
  return decoded;
}

}  // namespace

std::string request_path(std::string_view url) {
  std::string_view path = path_on_app_origin(url.substr(0, url.find_first_of("?#")));
  if (path.ends_with('/')) path.remove_suffix(1);
  std::string decoded = to_valid_utf8(percent_decode(path));
  if (decoded.empty()) return std::string(entry_page);
  if (decoded.starts_with('/')) decoded.erase(0, 1);
  return decoded;
}

std::array<std::string, 4> candidate_keys(std::string_view path) {
  std::string key = "/";
  key += path;
  return {key, key + ".html", key + "/index.html", "/" + std::string(entry_page)};
}

}  // namespace tvr::assets
