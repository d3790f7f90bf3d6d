#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "answer.hpp"

namespace tvr::proxy {

// ASCII case-insensitive comparison, as header names are compared.
bool iequals(std::string_view a, std::string_view b);

// The headers sent upstream for the incoming ones (in arrival order): Host and Content-Length
// dropped; "x-" names kept once per occurrence; for other names the last occurrence wins, in the
// place of the first.
std::vector<Header> forwarded_headers(std::span<const Header> incoming);

}  // namespace tvr::proxy
