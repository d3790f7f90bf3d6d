#pragma once

// The web view's side in tests: starts a real proxy on a free loopback port and talks HTTP to it.

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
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

// Sends `request` on a new connection and returns the answer.
Reply ask(unsigned short port, const Outgoing& request);

// The answer's header lines in order, as (name, value) pairs.
std::vector<Header> header_list(const Reply& reply);

}  // namespace tvr::proxy::testing
