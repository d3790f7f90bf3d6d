#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "response.hpp"

namespace tvr::proxy {

// ASCII case-insensitive comparison, as header names are compared.
bool iequals(std::string_view a, std::string_view b);

// The non-empty items of a comma-separated header value (RFC 9110 section 5.6.1), each without
// surrounding spaces and tabs.
std::vector<std::string_view> list_items(std::string_view value);

// An Accept-Encoding value limited to the codings the proxy can hand on readable (gzip, x-gzip,
// identity), parameters kept; "identity" when none of them is left.
std::string narrow_accept_encoding(std::string_view value);

// The headers sent upstream for the incoming ones (in arrival order): Host and Content-Length
// dropped; "x-" names kept once per occurrence; for other names the last occurrence wins, in the
// place of the first; Accept-Encoding narrowed.
std::vector<Header> forwarded_headers(std::span<const Header> incoming);

}  // namespace tvr::proxy
