/*
 * Carries one page connection through its requests, blocking on one exchange at a time.
 * serve_connection reads each head with a fresh parser and hands it to proxy_request, which runs
 * admission, then routing, and reads a body only on the way to the backend. The Next value that
 * comes back decides whether the loop goes on, drains or closes. PageStream holds the socket and
 * the buffer across requests, so bytes read past one request are there for the next, and a request
 * left partly unread must end the connection.
 */
#include "connection.hpp"

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <vector>

#include "admission.hpp"
#include "forward.hpp"
#include "log.hpp"
#include "page_stream.hpp"
#include "proxy.hpp"
#include "server_response.hpp"

namespace tvr::proxy {

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;
using Parser = http::request_parser<http::string_body>;

namespace {

std::vector<Header> arrival_headers(const http::fields& fields) {
  std::vector<Header> headers;
  for (const auto& field : fields) headers.push_back({std::string(view(field.name_string())), std::string(view(field.value()))});
  return headers;
}

// Returns every occurrence, since admit refuses a request with two Host or Origin values. The
// views point into `fields` and are good only while it is unchanged.
std::vector<std::string_view> values(const http::fields& fields, http::field name) {
  std::vector<std::string_view> out;
  const auto [first, last] = fields.equal_range(name);
  for (auto it = first; it != last; ++it) out.push_back(view(it->value()));
  return out;
}

std::optional<Rejection> admission(const Parser& parser, const WorkerSettings& settings) {
  const auto& head = parser.get();
  // The spans and views in the head point into these vectors and the parser, which all outlive the
  // call. A chunked request has no content length, so its size is checked only in read_body.
  const auto hosts = values(head, http::field::host);
  const auto origins = values(head, http::field::origin);
  const auto codings = values(head, http::field::transfer_encoding);
  return admit({.target = view(head.target()),
                .hosts = hosts,
                .origins = origins,
                .transfer_encodings = codings,
                .content_length = parser.content_length() ? std::optional<std::uint64_t>(*parser.content_length())
                                                          : std::nullopt},
               settings.port, settings.limits.request_body);
}

// What becomes of the connection after a request.
enum class Next {
  request,         // it carries a further request
  close,           // closed at once
  close_draining,  // closed after a reply while the page may still be sending the request
};

struct BodyFailure {
  Response reply;     // sent instead of forwarding
  bool page_stalled;  // nothing more is coming: no point waiting for the rest
};

// Reads the body of a request to forward.
std::optional<BodyFailure> read_body(PageStream& page, Parser& parser, const WorkerSettings& settings,
                                     std::string_view method, std::string_view target) {
  const auto limit = settings.limits.page_step;
  // The head was parsed under no_body_limit; from here the limit also stops a chunked body, whose
  // size admit could not know.
  parser.body_limit(settings.limits.request_body);
  beast::error_code ec;
  // Such a client may hold its body back until this interim reply, so it goes out before the read.
  // Refused requests do not get here and so are never told to send.
  if (beast::iequals(parser.get()[http::field::expect], "100-continue")) {
    http::response<http::empty_body> go_on{http::status::continue_, parser.get().version()};
    ec = page.write(go_on, limit);
  }
  if (!ec) ec = page.read(parser, limit);
  if (ec == http::error::body_limit) {
    const Rejection rejection = body_too_large(settings.limits.request_body);
    log_line(refusal_line(rejection.cause, method, target));
    return BodyFailure{proxy_error(rejection.status, rejection.reason), false};
  }
  if (ec == boost::asio::error::timed_out) {
    return BodyFailure{proxy_error(400, "read request body failed: not complete within " + duration_text(limit)), true};
  }
  if (ec) return BodyFailure{proxy_error(400, "read request body failed: " + ec.message()), false};
  return std::nullopt;
}

// Handles one request whose head has been read, up to and including sending its reply.
Next proxy_request(PageStream& page, Parser& parser, const WorkerSettings& settings) {
  const auto& head = parser.get();
  // Copied because parser.release() moves the message out before the reply is written.
  const std::string method(view(head.method_string()));
  std::string target(view(head.target()));
  const unsigned version = head.version();
  bool keep_alive = head.keep_alive();
  bool input_left = false;  // bytes of this request that were not read, or cannot be trusted to be framed
  bool page_stalled = false;
  log_line(concat("proxy request: ", method, " ", request_path(target)));

  Response reply;
  if (const auto rejection = admission(parser, settings)) {
    log_line(refusal_line(rejection->cause, method, target));
    reply = proxy_error(rejection->status, rejection->reason);
    // Dot segments leave this false, so a bodiless request refused for them can keep its
    // connection.
    input_left = rejection->close;
  } else {
    switch (route_for(method, target)) {
      case Route::preflight:
        reply = preflight_response();
        break;
      case Route::refuse:
        log_line(concat("proxy skip unsupported path: ", request_path(target)));
        reply = proxy_error(404, unsupported_path_reason);
        break;
      case Route::forward: {
        if (!parser.is_done()) {
          if (auto failed = read_body(page, parser, settings, method, target)) {
            reply = std::move(failed->reply);
            input_left = true;
            page_stalled = failed->page_stalled;
            break;
          }
        }
        auto request = parser.release();
        const std::string base = settings.target ? *settings.target : proxy_target();
        auto relayed = forward_request(
            IncomingRequest{method, std::move(target), arrival_headers(request), std::move(request.body())}, base,
            UpstreamContext{.ca_pem = settings.ca_pem,
                            .clients = *settings.clients,
                            .limits = settings.limits,
                            .is_internal = settings.is_internal,
                            .page_gone = [&page] { return page.closed_by_page(); }});
        if (!relayed) return Next::close;
        reply = std::move(*relayed);
        break;
      }
    }
  }
  // An unread body would be taken for the next request: such a connection is closed after the reply.
  input_left = input_left || !parser.is_done();
  keep_alive = keep_alive && !input_left;

  auto response = to_response(std::move(reply), version, keep_alive);
  if (page.write(response, settings.limits.page_step)) return Next::close;
  if (keep_alive) return Next::request;
  // A body refused as too large may still be arriving, and closing over unread input can reset the
  // connection and lose the reply, so it drains. After a timeout nothing more is expected and it
  // closes at once.
  return input_left && !page_stalled ? Next::close_draining : Next::close;
}

}  // namespace

void serve_connection(tcp::socket socket, const WorkerSettings& settings) {
  PageStream page(std::move(socket));
  for (;;) {
    // Bytes already in the buffer may be the start of the next request; waiting on the socket for
    // them could last until the timeout.
    if (page.buffer().size() == 0 && !page.wait_readable(settings.limits.request_wait)) break;
    Parser parser;
    parser.header_limit(header_limit);
    // Without this a declared length over the parser's default limit would fail the head read
    // before admit could judge it.
    parser.body_limit(no_body_limit);
    if (page.read_header(parser, settings.limits.page_step)) break;
    const Next next = proxy_request(page, parser, settings);
    if (next == Next::request) continue;
    if (next == Next::close_draining) page.close_after_reply(settings.limits.page_step);
    break;
  }
  page.close();
}

}  // namespace tvr::proxy
