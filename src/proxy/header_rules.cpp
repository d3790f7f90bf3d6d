/*
 * Compares header names, splits list values and builds the header list sent upstream.
 * forwarded_headers merges repeats first and narrows Accept-Encoding last, through
 * narrow_accept_encoding and list_items, so only the surviving value is rewritten.
 */
#include "header_rules.hpp"

#include <algorithm>

namespace tvr::proxy {

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_x_name(std::string_view name) { return name.size() >= 2 && lower(name[0]) == 'x' && name[1] == '-'; }

}  // namespace

bool iequals(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return lower(x) == lower(y); });
}

std::vector<std::string_view> list_items(std::string_view value) {
  // The items are views into `value`, whose characters must outlive them. "gzip, ,br" gives "gzip"
  // and "br".
  std::vector<std::string_view> items;
  while (!value.empty()) {
    const auto comma = value.find(',');
    std::string_view item = value.substr(0, comma);
    value = comma == std::string_view::npos ? std::string_view{} : value.substr(comma + 1);
    const auto first = item.find_first_not_of(" \t");
    if (first == std::string_view::npos) continue;
    items.push_back(item.substr(first, item.find_last_not_of(" \t") - first + 1));
  }
  return items;
}

std::string narrow_accept_encoding(std::string_view value) {
  std::string out;
  for (const std::string_view entry : list_items(value)) {
    std::string_view coding = entry.substr(0, entry.find(';'));
    // For "gzip ;q=0.5" the cut leaves "gzip " and this line "gzip"; the whole entry is what gets
    // kept. An entry with nothing before the semicolon gives npos + 1, which is 0, and so an empty
    // coding that matches nothing.
    coding = coding.substr(0, coding.find_last_not_of(" \t") + 1);
    if (iequals(coding, "gzip") || iequals(coding, "x-gzip") || iequals(coding, "identity")) {
      if (!out.empty()) out += ", ";
      out += entry;
    }
  }
  return out.empty() ? "identity" : out;
}

std::vector<Header> forwarded_headers(std::span<const Header> incoming) {
  std::vector<Header> out;
  out.reserve(incoming.size());
  for (const Header& header : incoming) {
    if (iequals(header.name, "Host") || iequals(header.name, "Content-Length")) continue;
    if (!is_x_name(header.name)) {
      // With Accept: a, X-T: 1 and accept: b coming in, the result is accept: b, then X-T: 1; the
      // later spelling replaces the earlier too.
      const auto earlier = std::ranges::find_if(out, [&](const Header& h) { return iequals(h.name, header.name); });
      if (earlier != out.end()) {
        *earlier = header;
        continue;
      }
    }
    out.push_back(header);
  }
  // Another coding (deflate, br) would reach the page undecoded and unlabelled: the proxy decodes
  // gzip only and relays no Content-Encoding.
  for (Header& header : out) {
    if (iequals(header.name, "Accept-Encoding")) header.value = narrow_accept_encoding(header.value);
  }
  return out;
}

}  // namespace tvr::proxy
