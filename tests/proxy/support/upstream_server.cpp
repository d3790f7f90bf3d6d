/*
 * Runs a blocking HTTP or HTTPS server for tests, with one thread accepting and a detached thread
 * per connection. Each connection either runs the script or loops over requests: parse, record
 * under the mutex, wake waiters, call the handler, write its raw reply. Tests read the shared
 * State through the accessors while those threads fill it. Destruction stops the accept thread but
 * does not wait for connection threads, so whatever a handler or script captures must stay valid
 * until its connection ends.
 */
#include "upstream_server.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <condition_variable>
#include <limits>
#include <stdexcept>
#include <mutex>
#include <thread>

#include "header_rules.hpp"

namespace tvr::proxy::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// Owned jointly by the server object, the accept thread and the connection threads, so a
// connection still running after the server is destroyed keeps valid state.
struct UpstreamServer::State {
  Handler handler;
  Script script;
  std::optional<asio::ssl::context> tls;
  asio::io_context ioc;
  // Built from ioc, so it must be declared after it; members are destroyed in reverse order, which
  // closes the acceptor first.
  tcp::acceptor acceptor{ioc};
  std::thread accept_thread;
  std::atomic<bool> stopping = false;
  std::atomic<std::size_t> connections = 0;
  std::atomic<std::size_t> resumed_handshakes = 0;

  // Guards requests, and is the mutex that waiters on arrived hold; the counters are atomic and do
  // without it.
  mutable std::mutex mutex;
  mutable std::condition_variable arrived;
  std::vector<ReceivedRequest> requests;
};

namespace {

std::string text(beast::string_view view) { return {view.data(), view.size()}; }

// The blank line is cut off and one CRLF put back, so a final "Connection: close" header still
// matches the pattern, which needs a line break on both sides. Lower-casing makes the match
// independent of case, and bytes in the body cannot trigger it.
bool announces_close(std::string_view reply) {
  std::string head = std::string(reply.substr(0, reply.find("\r\n\r\n"))) + "\r\n";
  std::ranges::transform(head, head.begin(), [](unsigned char c) { return std::tolower(c); });
  return head.find("\r\nconnection: close\r\n") != std::string::npos;
}

// framing holds complete header lines, each with its own CRLF, or nothing; the CRLF appended after
// it ends the header block.
std::string reply_with(unsigned status, const std::vector<Header>& headers, std::string_view body,
                        std::string_view framing) {
  std::string out = "HTTP/1.1 " + std::to_string(status) + " Test\r\n";
  for (const Header& header : headers) out += header.name + ": " + header.value + "\r\n";
  out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  out += framing;
  out += "\r\n";
  out += body;
  return out;
}

template <class Stream>
void serve(Stream& stream, UpstreamServer::State& state) {
  // Declared outside the loop because a read can take in bytes of the next request, which must
  // still be there on the next round.
  beast::flat_buffer buffer;
  for (;;) {
    http::request_parser<http::string_body> parser;
    // Beast limits request bodies by default, so the limit is lifted to let large uploads through.
    parser.body_limit(std::numeric_limits<std::uint64_t>::max());
    beast::error_code ec;
    http::read_header(stream, buffer, parser, ec);
    // A client that sent this expectation may hold back its body until the interim reply arrives,
    // so the header is read separately and answered before the body is awaited.
    if (!ec && beast::iequals(parser.get()[http::field::expect], "100-continue")) {
      http::write(stream, http::response<http::empty_body>{http::status::continue_, 11}, ec);
    }
    if (!ec) http::read(stream, buffer, parser, ec);
    if (ec) return;
    const auto& message = parser.get();
    ReceivedRequest request{text(message.method_string()), text(message.target()), {}, message.body()};
    for (const auto& field : message) request.headers.push_back({text(field.name_string()), text(field.value())});
    {
      // The lock covers only the recording, so a slow handler does not block requests() or other
      // connections. A request is therefore visible to waiters before its reply exists.
      const std::lock_guard lock(state.mutex);
      state.requests.push_back(request);
    }
    state.arrived.notify_all();
    const std::string reply = state.handler(request);
    asio::write(stream, asio::buffer(reply), ec);
    if (ec || announces_close(reply)) return;
  }
}

void serve_connection(tcp::socket socket, const std::shared_ptr<UpstreamServer::State>& state) {
  beast::error_code ec;
  if (state->tls) {
    asio::ssl::stream<tcp::socket&> stream(socket, *state->tls);
    stream.handshake(asio::ssl::stream_base::server, ec);
    if (ec) return;
    // The count is raised before any request is served, so a test that has received a reply
    // already sees its handshake counted.
    if (SSL_session_reused(stream.native_handle()) == 1) ++state->resumed_handshakes;
    serve(stream, *state);
    stream.shutdown(ec);
  } else if (state->script) {
    state->script(socket);
  } else {
    serve(socket, *state);
    // Closes only the sending half; the loop below then discards input until the client closes or
    // an error occurs.
    socket.shutdown(tcp::socket::shutdown_send, ec);
    // Let the client read the whole reply before the socket closes.
    std::array<char, 1024> scrap;
    while (!ec) socket.read_some(asio::buffer(scrap), ec);
  }
}

}  // namespace

std::vector<std::string> ReceivedRequest::values(std::string_view name) const {
  std::vector<std::string> out;
  for (const Header& header : headers) {
    if (iequals(header.name, name)) out.push_back(header.value);
  }
  return out;
}

std::string http_reply(unsigned status, const std::vector<Header>& headers, std::string_view body) {
  return reply_with(status, headers, body, "Connection: close\r\n");
}

std::string kept_alive_reply(unsigned status, const std::vector<Header>& headers, std::string_view body) {
  return reply_with(status, headers, body, "");
}

UpstreamServer::UpstreamServer(Handler handler, std::optional<TlsIdentity> tls, Listen listen)
    : state_(std::make_shared<State>()) {
  state_->handler = std::move(handler);
  if (tls) {
    state_->tls.emplace(asio::ssl::context::tls_server);
    state_->tls->use_certificate_chain_file(tls->cert_file);
    state_->tls->use_private_key_file(tls->key_file, asio::ssl::context::pem);
  }
  start(listen);
}

UpstreamServer::UpstreamServer(Script script, Listen listen) : state_(std::make_shared<State>()) {
  state_->script = std::move(script);
  start(listen);
}

// Port 0 lets the system choose a free port, which port() and base() later read back from the
// acceptor. The thread starts last, once the socket is listening, and captures the shared state
// rather than this.
void UpstreamServer::start(const Listen& listen) {
  const tcp::endpoint endpoint(asio::ip::make_address(listen.address), 0);
  state_->acceptor.open(endpoint.protocol());
  // Accepted connections take this over from the listening socket.
  if (listen.receive_buffer > 0) state_->acceptor.set_option(asio::socket_base::receive_buffer_size(listen.receive_buffer));
  state_->acceptor.bind(endpoint);
  state_->acceptor.listen();
  state_->accept_thread = std::thread([state = state_] {
    for (;;) {
      beast::error_code ec;
      tcp::socket socket = state->acceptor.accept(ec);
      // Checked before the error and before counting, so the destructor's own wake-up connection
      // is neither counted nor served.
      if (state->stopping) return;
      if (ec) continue;
      ++state->connections;
      std::thread(serve_connection, std::move(socket), state).detach();
    }
  });
}

// The flag must be set before connecting: accept blocks, and the connection exists only to make it
// return and notice the flag. Otherwise join would wait for another client.
UpstreamServer::~UpstreamServer() {
  state_->stopping = true;
  beast::error_code ec;
  tcp::socket wake(state_->ioc);
  wake.connect(state_->acceptor.local_endpoint(), ec);
  state_->accept_thread.join();
}

unsigned short UpstreamServer::port() const { return state_->acceptor.local_endpoint().port(); }

std::string UpstreamServer::base() const {
  const auto endpoint = state_->acceptor.local_endpoint();
  return (state_->tls ? "https://" : "http://") + endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

std::size_t UpstreamServer::connections() const { return state_->connections; }

std::size_t UpstreamServer::resumed_handshakes() const { return state_->resumed_handshakes; }

std::vector<ReceivedRequest> UpstreamServer::requests() const {
  const std::lock_guard lock(state_->mutex);
  return state_->requests;
}

void UpstreamServer::wait_for_requests(std::size_t count) const {
  std::unique_lock lock(state_->mutex);
  // The predicate is tested before sleeping, so requests that arrived earlier count. The lock is
  // held again when the wait ends, which lets the error message read the size.
  if (!state_->arrived.wait_for(lock, std::chrono::seconds(10), [&] { return state_->requests.size() >= count; }))
    throw std::runtime_error("timed out after 10 s waiting for " + std::to_string(count) + " upstream requests; " +
                             std::to_string(state_->requests.size()) + " arrived");
}

}  // namespace tvr::proxy::testing
