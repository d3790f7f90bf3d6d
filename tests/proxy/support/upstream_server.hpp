#pragma once

// A real HTTP(S) server on a loopback port standing in for the backend: it records every request
// and replies with the raw bytes its handler returns. It closes the connection after a reply
// that says "Connection: close", and otherwise waits on it for the next request. Or, for peers
// that misbehave, it runs a script of its own on each connection.

#include <boost/asio/ip/tcp.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "response.hpp"

namespace tvr::proxy::testing {

struct ReceivedRequest {
  std::string method;
  std::string target;
  std::vector<Header> headers;  // in arrival order
  std::string body;

  // Values of every header called `name` (any case), in arrival order.
  std::vector<std::string> values(std::string_view name) const;
};

// A complete HTTP/1.1 reply, with Content-Length and "Connection: close" appended to `headers`.
std::string http_reply(unsigned status, const std::vector<Header>& headers, std::string_view body);

// The same reply with Content-Length only: the connection stays open for further requests.
std::string kept_alive_reply(unsigned status, const std::vector<Header>& headers, std::string_view body);

struct TlsIdentity {
  std::string cert_file;
  std::string key_file;
};

// Where a server listens.
struct Listen {
  std::string address = "127.0.0.1";  // any of 127.0.0.0/8 is this machine
  int receive_buffer = 0;             // bytes for SO_RCVBUF of its connections; 0 leaves the default
};

class UpstreamServer {
 public:
  using Handler = std::function<std::string(const ReceivedRequest&)>;
  using Script = std::function<void(boost::asio::ip::tcp::socket&)>;

  explicit UpstreamServer(Handler handler, std::optional<TlsIdentity> tls = std::nullopt, Listen listen = {});
  // Runs `script` on every connection (plain HTTP) in place of reading requests and replying.
  explicit UpstreamServer(Script script, Listen listen = {});
  ~UpstreamServer();
  UpstreamServer(const UpstreamServer&) = delete;
  UpstreamServer& operator=(const UpstreamServer&) = delete;

  unsigned short port() const;
  std::string base() const;  // "http://ADDRESS:PORT" or "https://..."
  std::vector<ReceivedRequest> requests() const;
  // TCP connections accepted so far.
  std::size_t connections() const;
  // TLS handshakes so far that resumed an earlier session instead of a full handshake.
  std::size_t resumed_handshakes() const;
  // Blocks until at least `count` requests have arrived.
  void wait_for_requests(std::size_t count) const;

  struct State;

 private:
  void start(const Listen& listen);

  std::shared_ptr<State> state_;
};

}  // namespace tvr::proxy::testing
