#pragma once

// The web view's side in tests: starts a real proxy on a free loopback port and talks HTTP to it.

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "proxy.hpp"

namespace tvr::proxy::testing {

using Reply = boost::beast::http::response<boost::beast::http::string_body>;

// Starts a proxy with `options` on a free port and returns that port once it accepts connections.
unsigned short start_test_proxy(ProxyOptions options);

struct Outgoing {
  std::string method = "GET";
  std::string target;
  std::vector<Header> headers;
  std::string body;
  bool chunked = false;  // the body in chunks instead of with a Content-Length
};

// The Host value of requests to the proxy on `port`, as the web view sends it.
std::string own_host(unsigned short port);

// One kept-alive connection to the proxy.
class ProxyConnection {
 public:
  explicit ProxyConnection(unsigned short port);
  // Sends `request` with the proxy's own Host unless it has a Host of its own.
  Reply send(const Outgoing& request);
  boost::asio::ip::tcp::socket& socket() { return socket_; }
  boost::beast::flat_buffer& buffer() { return buffer_; }

 private:
  unsigned short port_;
  boost::asio::io_context ioc_;
  boost::asio::ip::tcp::socket socket_{ioc_};
  boost::beast::flat_buffer buffer_;
};

// Sends `request` on a new connection and returns the reply.
Reply ask(unsigned short port, const Outgoing& request);

// The reply's header lines in order, as (name, value) pairs.
std::vector<Header> header_list(const Reply& reply);

// For peers that stop half way. Connects to the proxy and writes `bytes` as they are.
boost::asio::ip::tcp::socket connect_raw(boost::asio::io_context& ioc, unsigned short port, std::string_view bytes);

// Everything the proxy sends until it closes the connection; nothing when it is still open after
// `within`.
std::optional<std::string> read_until_closed(boost::asio::ip::tcp::socket& socket, std::chrono::milliseconds within);

// The first reply in `bytes`; nothing when they do not start with a complete one.
std::optional<Reply> parse_reply(std::string_view bytes);

// Whether `workers` calls at once, each on a connection of its own, are all replied to by the
// upstream within `within` (retried while some are refused as busy): then every worker is free.
// `call` must get a 200 reply.
bool all_workers_free(unsigned short port, std::size_t workers, const Outgoing& call, std::chrono::milliseconds within);

}  // namespace tvr::proxy::testing
