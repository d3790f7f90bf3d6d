#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tvr::proxy {

inline constexpr int max_redirects = 5;

// The method with which a redirect reply of `status` to a request with `method` is followed, or
// nothing when the reply is relayed as it is. 301/302/303 turn into GET (GET and HEAD keep
// theirs); 307/308 are followed only for methods that carry no body by nature.
std::optional<std::string> redirect_method(unsigned status, std::string_view method);

}  // namespace tvr::proxy
