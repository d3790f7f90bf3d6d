/*
 * Drives a running proxy over loopback at two levels. ProxyConnection and ask send well-formed
 * requests through Beast and return parsed replies, while connect_raw, read_until_closed and
 * parse_reply work on plain bytes, for broken or unfinished exchanges. all_workers_free builds on
 * ProxyConnection to probe how many calls the proxy can serve at once.
 */
#include "proxy_client.hpp"

#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <boost/asio/write.hpp>
#include <cerrno>
#include <future>
#include <memory>
#include <thread>

namespace tvr::proxy::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

unsigned short start_test_proxy(ProxyOptions options) {
  // Shared with the callback, which may outlive this function.
  auto listening = std::make_shared<std::promise<unsigned short>>();
  auto port = listening->get_future();
  // Port 0 lets the system pick a free port, and the callback reports which. Both settings replace
  // whatever the caller put in options.
  options.port = 0;
  options.on_listening = [listening](unsigned short bound) { listening->set_value(bound); };
  // A failed start must throw before port.get(), which would otherwise wait for a port that is
  // never reported.
  if (auto started = start_proxy(options); !started) throw std::runtime_error(started.error());
  return port.get();
}

std::string own_host(unsigned short port) { return "127.0.0.1:" + std::to_string(port); }

ProxyConnection::ProxyConnection(unsigned short port) : port_(port) {
  socket_.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
}

Reply ProxyConnection::send(const Outgoing& request) {
  http::request<http::string_body> message;
  message.method_string(request.method);
  message.target(request.target);
  message.version(11);
  // insert keeps repeated names as separate header lines, where set would replace the earlier one.
  for (const Header& header : request.headers) message.insert(header.name, header.value);
  if (message.count(http::field::host) == 0) message.set(http::field::host, own_host(port_));
  if (request.chunked) {
    message.body() = request.body;
    // An empty body is sent chunked too, as just the closing chunk. Without chunked, an empty body
    // goes out with no Content-Length.
    message.chunked(true);
  } else if (!request.body.empty()) {
    message.body() = request.body;
    message.prepare_payload();
  }
  http::write(socket_, message);
  Reply reply;
  // Bytes read past this reply stay in buffer_ for the next call, so the buffer must live as long
  // as the connection.
  http::read(socket_, buffer_, reply);
  return reply;
}

Reply ask(unsigned short port, const Outgoing& request) { return ProxyConnection(port).send(request); }

std::vector<Header> header_list(const Reply& reply) {
  std::vector<Header> out;
  for (const auto& field : reply) {
    out.push_back({std::string(field.name_string().data(), field.name_string().size()),
                   std::string(field.value().data(), field.value().size())});
  }
  return out;
}

// The returned socket is tied to ioc, which the caller must keep alive longer than the socket.
tcp::socket connect_raw(asio::io_context& ioc, unsigned short port, std::string_view bytes) {
  tcp::socket socket(ioc);
  socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  asio::write(socket, asio::buffer(bytes.data(), bytes.size()));
  return socket;
}

std::optional<std::string> read_until_closed(tcp::socket& socket, std::chrono::milliseconds within) {
  // One deadline for the whole read: a peer that sends a byte now and then can't extend it. On
  // timeout the bytes gathered so far are dropped.
  const auto until = std::chrono::steady_clock::now() + within;
  std::string got;
  std::array<char, 16 * 1024> chunk;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left <= std::chrono::milliseconds::zero()) return std::nullopt;
    pollfd watch{.fd = socket.native_handle(), .events = POLLIN, .revents = 0};
    // left is cut to whole milliseconds, so 5.7 ms becomes 5; adding one keeps poll from waking
    // before the deadline.
    const int ready = ::poll(&watch, 1, static_cast<int>(left.count()) + 1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    const ssize_t n = ::recv(socket.native_handle(), chunk.data(), chunk.size(), 0);
    if (n > 0) {
      got.append(chunk.data(), static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return got;  // closed, or reset after the proxy closed with unread bytes
    }
  }
}

std::optional<Reply> parse_reply(std::string_view bytes) {
  http::response_parser<http::string_body> parser;
  // Without eager, put would stop after the header and leave the body unparsed.
  parser.eager(true);
  beast::error_code ec;
  parser.put(asio::buffer(bytes.data(), bytes.size()), ec);
  // The end of input is never signalled to the parser, so a reply whose body runs until the
  // connection closes counts as incomplete.
  if (ec || !parser.is_done()) return std::nullopt;
  return parser.release();
}

// The deadline is checked after a round, so at least one round runs and the last may end late.
bool all_workers_free(unsigned short port, std::size_t workers, const Outgoing& call, std::chrono::milliseconds within) {
  const auto until = std::chrono::steady_clock::now() + within;
  for (;;) {
    // All connected before any is replied to, so that each holds a worker of its own.
    std::vector<std::unique_ptr<ProxyConnection>> connections;
    for (std::size_t i = 0; i < workers; ++i) connections.push_back(std::make_unique<ProxyConnection>(port));
    std::vector<std::future<Reply>> replies;
    for (auto& connection : connections) {
      // launch::async gives each call its own thread; deferred calls would run one after another.
      // The futures are destroyed before the connections they use and wait for their threads, even
      // if get throws.
      replies.push_back(std::async(std::launch::async, [&connection, &call] { return connection->send(call); }));
    }
    bool all_replied = true;
    // get comes first in the condition so that each reply is collected even after one has failed.
    for (auto& reply : replies) all_replied = reply.get().result_int() == 200 && all_replied;
    if (all_replied) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace tvr::proxy::testing
