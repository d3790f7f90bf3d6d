/*
 * Decides by status and method whether a redirect is followed: a POST answered with 302 goes on as
 * GET, while one answered with 307 gives nothing.
 */
#include "redirect.hpp"

namespace tvr::proxy {

std::optional<std::string> redirect_method(unsigned status, std::string_view method) {
  switch (status) {
    case 301:
    case 302:
    case 303:
      return (method == "GET" || method == "HEAD") ? std::string(method) : std::string("GET");
    case 307:
    case 308:
      if (method == "GET" || method == "HEAD" || method == "OPTIONS" || method == "TRACE") return std::string(method);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace tvr::proxy
