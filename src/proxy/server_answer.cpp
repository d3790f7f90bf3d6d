/*
 * Turns an `Answer` into a Beast message, keeping the order of its headers.
 */
#include "server_answer.hpp"

namespace tvr::proxy {

namespace http = boost::beast::http;

http::response<http::string_body> to_response(Answer answer, unsigned version, bool keep_alive) {
  http::response<http::string_body> response;
  response.version(version);
  response.result(answer.status);
  for (Header& header : answer.headers) response.insert(header.name, header.value);
  // Follows version(), because the Connection header it needs depends on the HTTP version.
  response.keep_alive(keep_alive);
  const bool bodyless = answer.status < 200 || answer.status == 204 || answer.status == 304;
  if (!bodyless) {
    // For bodyless statuses, a body in `answer` is dropped.
    response.body() = std::move(answer.body);
    response.prepare_payload();
  }
  return response;
}

}  // namespace tvr::proxy
