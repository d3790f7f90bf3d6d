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

std::vector<Header> forwarded_headers(std::span<const Header> incoming) {
  std::vector<Header> out;
  out.reserve(incoming.size());
  for (const Header& header : incoming) {
    if (iequals(header.name, "Host") || iequals(header.name, "Content-Length")) continue;
    if (!is_x_name(header.name)) {
      const auto earlier = std::ranges::find_if(out, [&](const Header& h) { return iequals(h.name, header.name); });
      if (earlier != out.end()) {
        *earlier = header;
        continue;
      }
    }
    out.push_back(header);
  }
  return out;
}

}  // namespace tvr::proxy
