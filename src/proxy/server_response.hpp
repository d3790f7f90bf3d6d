#pragma once

// Between the proxy's own responses and the HTTP server library.

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cstdint>
#include <limits>
#include <string_view>

#include "response.hpp"

namespace tvr::proxy {

inline constexpr std::size_t header_limit = 1024 * 1024;
// Bodies are not limited; the largest value, since this Boost version mistakes "none" for zero.
inline constexpr std::uint64_t no_body_limit = std::numeric_limits<std::uint64_t>::max();

inline std::string_view view(boost::beast::string_view text) { return {text.data(), text.size()}; }

// `reply` as a message to send; no body or Content-Length for statuses that must not have one.
boost::beast::http::response<boost::beast::http::string_body> to_response(Response reply, unsigned version,
                                                                          bool keep_alive);

}  // namespace tvr::proxy
