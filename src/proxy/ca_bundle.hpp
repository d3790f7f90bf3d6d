#pragma once

#include <string_view>

namespace tvr::proxy {

// The PEM root bundle embedded at build time.
std::string_view builtin_ca_bundle();

}  // namespace tvr::proxy
