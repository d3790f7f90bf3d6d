/*
 * Turns a `Response` into a Beast message; insert() keeps repeated header names as separate
 * fields.
 */
#include "server_response.hpp"

namespace tvr::proxy {

namespace http = boost::beast::http;

http::response<http::string_body> to_response(Response reply, unsigned version, bool keep_alive) {
  http::response<http::string_body> response;
  response.version(version);
  response.result(reply.status);
  for (Header& header : reply.headers) response.insert(header.name, header.value);
  response.keep_alive(keep_alive);
  const bool bodyless = reply.status < 200 || reply.status == 204 || reply.status == 304;
  // prepare_payload() sets Content-Length from the body, so it runs after the body is in place and
  // is skipped for bodyless statuses.
  if (!bodyless) {
    response.body() = std::move(reply.body);
    response.prepare_payload();
  }
  return response;
}

}  // namespace tvr::proxy
