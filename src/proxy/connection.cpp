#include "connection.hpp"

#include <poll.h>

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cerrno>

#include "forward.hpp"
#include "log.hpp"
#include "proxy.hpp"
#include "server_answer.hpp"

namespace tvr::proxy {

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;

namespace {

// Waits until the peer sends something; false when the connection stayed idle too long or broke.
bool wait_for_request(tcp::socket& socket, std::chrono::milliseconds idle_timeout) {
  pollfd watch{.fd = socket.native_handle(), .events = POLLIN, .revents = 0};
  for (;;) {
    const int ready = ::poll(&watch, 1, static_cast<int>(idle_timeout.count()));
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0;
  }
}

std::vector<Header> arrival_headers(const http::fields& fields) {
  std::vector<Header> headers;
  for (const auto& field : fields) headers.push_back({std::string(view(field.name_string())), std::string(view(field.value()))});
  return headers;
}

// Handles one request whose head has been read, up to and including sending its answer. Returns
// whether the connection can carry a further request.
bool proxy_request(tcp::socket& socket, beast::flat_buffer& buffer, http::request_parser<http::string_body>& parser,
                   const WorkerSettings& settings) {
  const auto& head = parser.get();
  const std::string method(view(head.method_string()));
  std::string target(view(head.target()));
  const unsigned version = head.version();
  bool keep_alive = head.keep_alive();
  log_line(concat("proxy request: ", method, " ", request_path(target)));

  Answer answer;
  beast::error_code ec;
  switch (route_for(method, target)) {
    case Route::preflight:
      answer = preflight_answer();
      break;
    case Route::refuse:
      log_line(concat("proxy skip unsupported path: ", request_path(target)));
      answer = proxy_error(404, unsupported_path_reason);
      break;
    case Route::forward: {
      if (!parser.is_done()) {
        if (beast::iequals(head[http::field::expect], "100-continue")) {
          http::write(socket, http::response<http::empty_body>{http::status::continue_, version}, ec);
        }
        if (!ec) http::read(socket, buffer, parser, ec);
        if (ec) {
          answer = proxy_error(400, "read request body failed: " + ec.message());
          keep_alive = false;
          break;
        }
      }
      auto request = parser.release();
      const std::string base = settings.target ? *settings.target : proxy_target();
      answer = forward_request(
          IncomingRequest{method, std::move(target), arrival_headers(request), std::move(request.body())}, base,
          settings.ca_pem, *settings.clients);
      break;
    }
  }
  // An unread body would be taken for the next request: such a connection is closed after the answer.
  if (!parser.is_done()) keep_alive = false;

  http::write(socket, to_response(std::move(answer), version, keep_alive), ec);
  return !ec && keep_alive;
}

}  // namespace

void serve_connection(tcp::socket socket, const WorkerSettings& settings) {
  beast::flat_buffer buffer;
  for (;;) {
    if (buffer.size() == 0 && !wait_for_request(socket, settings.idle_timeout)) break;
    http::request_parser<http::string_body> parser;
    parser.header_limit(header_limit);
    parser.body_limit(no_body_limit);
    beast::error_code ec;
    http::read_header(socket, buffer, parser, ec);
    if (ec || !proxy_request(socket, buffer, parser, settings)) break;
  }
  beast::error_code ignored;
  socket.shutdown(tcp::socket::shutdown_both, ignored);
}

}  // namespace tvr::proxy
