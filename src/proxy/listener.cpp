// The listener thread accepts connections and hands each to a worker thread of its own, so a slow
// or hung backend exchange delays only the connection it belongs to. Past the worker limit a
// connection gets a 503 error reply, written asynchronously by the listener thread itself.

#include <curl/curl.h>
#include <poll.h>

#include <array>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "ca_bundle.hpp"
#include "forward.hpp"
#include "log.hpp"
#include "proxy.hpp"

namespace tvr::proxy {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

constexpr std::string_view busy_reason = "desktop proxy is busy: too many connections";
constexpr auto refusal_time_limit = std::chrono::seconds(5);
constexpr std::size_t header_limit = 1024 * 1024;
// Bodies are not limited; the largest value, since this Boost version mistakes "none" for zero.
constexpr std::uint64_t no_body_limit = std::numeric_limits<std::uint64_t>::max();

std::string_view view(beast::string_view text) { return {text.data(), text.size()}; }

// What every worker needs, fixed when the proxy starts.
struct Settings {
  std::optional<std::string> target;
  std::string ca_pem;
  std::chrono::milliseconds idle_timeout;
};

http::response<http::string_body> to_response(Answer answer, unsigned version, bool keep_alive) {
  http::response<http::string_body> response;
  response.version(version);
  response.result(answer.status);
  for (Header& header : answer.headers) response.insert(header.name, header.value);
  response.keep_alive(keep_alive);
  const bool bodyless = answer.status < 200 || answer.status == 204 || answer.status == 304;
  if (!bodyless) {
    response.body() = std::move(answer.body);
    response.prepare_payload();
  }
  return response;
}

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

// Serves requests on one connection until it closes; one request's whole exchange at a time.
void serve_connection(tcp::socket socket, const Settings& settings) {
  beast::flat_buffer buffer;
  for (;;) {
    if (buffer.size() == 0 && !wait_for_request(socket, settings.idle_timeout)) break;
    http::request_parser<http::string_body> parser;
    parser.header_limit(header_limit);
    parser.body_limit(no_body_limit);
    beast::error_code ec;
    http::read_header(socket, buffer, parser, ec);
    if (ec) break;

    const auto& head = parser.get();
    const std::string method(view(head.method_string()));
    std::string target(view(head.target()));
    const unsigned version = head.version();
    bool keep_alive = head.keep_alive();
    log_line(concat("proxy request: ", method, " ", request_path(target)));

    Answer answer;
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
            settings.ca_pem);
        break;
      }
    }
    // An unread body would be taken for the next request: such a connection is closed after the answer.
    if (!parser.is_done()) keep_alive = false;

    http::write(socket, to_response(std::move(answer), version, keep_alive), ec);
    if (ec || !keep_alive) break;
  }
  beast::error_code ignored;
  socket.shutdown(tcp::socket::shutdown_both, ignored);
}

// Answers one connection past the worker limit with a 503 error reply and closes it, without
// blocking the listener thread.
class Refusal : public std::enable_shared_from_this<Refusal> {
 public:
  explicit Refusal(tcp::socket socket) : stream_(std::move(socket)) {}

  void start() {
    stream_.expires_after(refusal_time_limit);
    parser_.header_limit(header_limit);
    http::async_read_header(stream_, buffer_, parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (!ec) self->answer();
    });
  }

 private:
  void answer() {
    const auto& head = parser_.get();
    const auto method = view(head.method_string());
    const auto path = request_path(view(head.target()));
    log_line(concat("proxy request: ", method, " ", path));
    log_line(concat("proxy busy, refused: ", method, " ", path));
    response_ = to_response(proxy_error(503, busy_reason), head.version(), false);
    http::async_write(stream_, response_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (!ec) self->drain();
    });
  }

  // Reads what the client still sends until it closes, so that closing does not reset the
  // connection before the client has read the answer.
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

class Listener {
 public:
  Listener(std::shared_ptr<const Settings> settings, std::size_t max_workers)
      : settings_(std::move(settings)), max_workers_(max_workers) {}

  void run(const ProxyOptions& options) {
    beast::error_code ec;
    const auto endpoints = tcp::resolver(ioc_).resolve(options.host, std::to_string(options.port),
                                                       tcp::resolver::numeric_service, ec);
    if (!ec && endpoints.empty()) ec = asio::error::host_not_found;
    if (!ec) acceptor_.open(endpoints.begin()->endpoint().protocol(), ec);
    if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor_.bind(*endpoints.begin(), ec);
    if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
      log_line(concat("desktop proxy listen failed: ", ec.message()));
      return;
    }
    if (options.on_listening) options.on_listening(acceptor_.local_endpoint().port());
    accept_next();
    ioc_.run();
  }

 private:
  void accept_next() {
    acceptor_.async_accept([this](beast::error_code ec, tcp::socket socket) {
      if (ec) {
        // Typically out of file descriptors: wait a little instead of spinning.
        retry_.expires_after(std::chrono::milliseconds(100));
        retry_.async_wait([this](beast::error_code) { accept_next(); });
        return;
      }
      dispatch(std::move(socket));
      accept_next();
    });
  }

  void dispatch(tcp::socket accepted) {
    auto socket = std::make_shared<tcp::socket>(std::move(accepted));
    if (busy_->fetch_add(1) < max_workers_) {
      try {
        std::thread([socket, settings = settings_, busy = busy_] {
          const std::unique_ptr<std::atomic<std::size_t>, void (*)(std::atomic<std::size_t>*)> release(
              busy.get(), [](std::atomic<std::size_t>* count) { count->fetch_sub(1); });
          try {
            serve_connection(std::move(*socket), *settings);
          } catch (const std::exception& error) {
            // One connection's failure must not take the application down.
            log_line(concat("proxy connection failed: ", error.what()));
          }
        }).detach();
        return;
      } catch (const std::system_error&) {
        // No thread to be had: refused like any connection past the limit.
      }
    }
    busy_->fetch_sub(1);
    std::make_shared<Refusal>(std::move(*socket))->start();
  }

  asio::io_context ioc_;
  tcp::acceptor acceptor_{ioc_};
  asio::steady_timer retry_{ioc_};
  std::shared_ptr<const Settings> settings_;
  std::size_t max_workers_;
  std::shared_ptr<std::atomic<std::size_t>> busy_ = std::make_shared<std::atomic<std::size_t>>(0);
};

}  // namespace

std::expected<void, std::string> start_proxy(const ProxyOptions& options) {
  static std::once_flag curl_ready;
  std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  std::string ca_pem(builtin_ca_bundle());
  if (!options.extra_ca_pem.empty()) ca_pem.append("\n").append(options.extra_ca_pem);
  auto settings = std::make_shared<const Settings>(Settings{options.target, std::move(ca_pem), options.idle_timeout});
  try {
    std::thread([options, settings = std::move(settings)]() mutable {
      Listener(std::move(settings), options.max_workers).run(options);
    }).detach();
  } catch (const std::system_error& error) {
    return std::unexpected(std::string(error.what()));
  }
  return {};
}

}  // namespace tvr::proxy
