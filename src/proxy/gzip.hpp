#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace tvr::proxy {

// Decompresses a gzip body (one or more members); the error text describes a damaged body.
std::expected<std::string, std::string> gunzip(std::string_view compressed);

}  // namespace tvr::proxy
