#include "refusal.hpp"

#include <array>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <memory>

#include "admission.hpp"
#include "log.hpp"
#include "routing.hpp"
#include "server_response.hpp"

namespace tvr::proxy {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

constexpr std::string_view busy_reason = "desktop proxy is busy: too many connections";
// Time for a refused client to send its request head and take the reply.
constexpr auto refusal_time_limit = std::chrono::seconds(5);

class Refusal : public std::enable_shared_from_this<Refusal> {
 public:
  explicit Refusal(tcp::socket socket) : stream_(std::move(socket)) {}

  void start() {
    stream_.expires_after(refusal_time_limit);
    parser_.header_limit(header_limit);
    http::async_read_header(stream_, buffer_, parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (!ec) self->reply();
    });
  }

 private:
  void reply() {
    const auto& head = parser_.get();
    const auto method = view(head.method_string());
    const auto path = request_path(view(head.target()));
    log_line(concat("proxy request: ", method, " ", path));
    log_line(refusal_line("busy", method, path));
    response_ = to_response(proxy_error(503, busy_reason), head.version(), false);
    http::async_write(stream_, response_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (!ec) self->drain();
    });
  }

  // Reads what the client still sends until it closes, so that closing does not reset the
  // connection before the client has read the reply.
  void drain() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.async_read_some(asio::buffer(scrap_), [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (!ec) self->drain();
    });
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  http::request_parser<http::empty_body> parser_;
  http::response<http::string_body> response_;
  std::array<char, 4096> scrap_{};
};

}  // namespace

void refuse_connection(tcp::socket socket) { std::make_shared<Refusal>(std::move(socket))->start(); }

}  // namespace tvr::proxy
