#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace tvr::proxy {

// Decompresses a gzip body (one or more members) of at most `max_size` bytes decoded; the error
// text describes a damaged body or one that decodes to more.
std::expected<std::string, std::string> gunzip(std::string_view compressed, std::size_t max_size);

}  // namespace tvr::proxy
