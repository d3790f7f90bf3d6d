#pragma once

#include <string>
#include <string_view>

namespace tvr::proxy {

// `text` with the query of every URL or path in it removed: failure descriptions end up in log
// lines and error replies, and queries may carry personal data.
std::string strip_queries(std::string_view text);

}  // namespace tvr::proxy
