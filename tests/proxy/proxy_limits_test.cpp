// The real proxy against peers that stall, give up, send too much, or are not the app: every such
// exchange ends within its limit, and afterwards every worker is free.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "error_body.hpp"
#include "misbehaving_backend.hpp"
#include "proxy_client.hpp"
#include "samples.hpp"
#include "stderr_capture.hpp"
#include "test_pki.hpp"
#include "upstream_server.hpp"

namespace tvr::proxy {
namespace {

using namespace testing;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace asio = boost::asio;

// Far above any limit below and any delay of a busy machine: a wait this long means "never".
constexpr auto never = 10s;
// So few that one worker left hanging is half of them; the checks for free workers expect both.
constexpr std::size_t workers = 2;
// The client library's timers work in whole milliseconds and may fire a few of them early.
constexpr auto early = 20ms;
// Sent by the checks for free workers: a plain request that the backend answers without delay.
const Outgoing normal_call{.target = "/api/ok"};

// A body that is no error reply is returned inside the text, so a failed comparison shows what
// came instead of an empty reason.
std::string reason_of(const Reply& reply) {
  const auto body = parse_error_body(reply.body());
  return body ? body->error_reason : "<not an error reply: " + reply.body() + ">";
}

std::chrono::milliseconds since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

// A request head as a peer writes it, for a reply after which the proxy closes the connection;
// `extra` holds further header lines and what follows.
std::string head(std::string_view request_line, unsigned short port, std::string_view extra = "\r\n") {
  // The default `extra` is the blank line that ends the head. A caller who passes its own must
  // supply that line too, as in "Content-Length: 100\r\n\r\nonly ten b".
  return std::string(request_line) + " HTTP/1.1\r\nHost: " + own_host(port) + "\r\nConnection: close\r\n" +
         std::string(extra);
}

// GoogleTest builds a new fixture for every test, so each has its own backend with no requests
// left over from another. Proxies are started by the tests themselves, because the limits differ
// between them.
class ProxyLimits : public ::testing::Test {
 protected:
  MisbehavingBackend backend;
  // Short enough for a test, in the same order as the real ones.
  const Limits quick{.request_wait = 400ms,
                     .page_step = 300ms,
                     .upstream_exchange = 3s,
                     .upstream_stall = 500ms,
                     .request_body = 4 * 1024 * 1024,
                     .reply_body = 8 * 1024 * 1024};

  // May be called more than once in a test; each call gives the port of another proxy in front of
  // the same backend.
  unsigned short start(const Limits& limits) {
    return start_test_proxy({.max_workers = workers, .limits = limits, .target = backend.base()});
  }
};

// Each case stalls at a different point of an exchange. The elapsed time tells which limit ended
// it, the reply or its absence tells how, and a final check tells whether the worker came back.
TEST_F(ProxyLimits, EveryStallEndsWithinItsLimitAndFreesTheWorker) {
  // Capturing starts before any proxy does, so the log lines of all cases are there to search at
  // the end.
  StderrCapture log;
  // 1 MiB is well below the request cap of 4 MiB, so size cannot be what ends the upload case.
  const std::string upload(1024 * 1024, 'u');
  // The cases go from the page's side to the upstream's: nothing sent, an unfinished head, an
  // unfinished body (10 of 100 bytes), then a silent and a trickling backend. The trickle resets
  // the 500 ms stall limit again and again, so the 3 s limit on the whole exchange has to end it.
  const struct {
    const char* name;
    std::function<std::string(unsigned short port)> sent;
    // For the upload, which must succeed, this is a minimum duration instead: at 2 * 500 ms the
    // exchange has outlasted the stall limit, which proves that moving data renews it.
    std::chrono::milliseconds limit;  // the one that must end it: not before
    unsigned status;                  // 0: closed without a reply
    std::string reason;               // the error reply's reason, or its start when it ends in "..."
  } cases[] = {
      {"silent connection", [](unsigned short) { return std::string(); }, quick.request_wait, 0, ""},
      {"half a head", [](unsigned short port) { return "GET /api/ok HTTP/1.1\r\nHost: " + own_host(port) + "\r\n"; },
       quick.page_step, 0, ""},
      {"stalled body",
       [](unsigned short port) { return head("POST /api/ok", port, "Content-Length: 100\r\n\r\nonly ten b"); },
       quick.page_step, 400, "read request body failed: not complete within 300 ms"},
      {"stalled upstream", [](unsigned short port) { return head("GET /api/stall", port); }, quick.upstream_stall, 502,
       "proxy upstream failed: upstream stalled: nothing sent or received for 500 ms"},
      {"trickling upstream", [](unsigned short port) { return head("GET /api/trickle", port); },
       quick.upstream_exchange, 502, "read upstream response failed: Operation timed out after ..."},
      // The backend takes longer than two stall limits to read it, but it keeps moving: not cut.
      {"slow but moving upload",
       [&](unsigned short port) {
         return head("POST /api/slow-read", port,
                     "Content-Length: " + std::to_string(upload.size()) + "\r\n\r\n" + upload);
       },
       2 * quick.upstream_stall, 200, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A proxy of its own, so that workers still closing the connections of another case do not count.
    const unsigned short port = start(quick);
    // Declared before the socket, which uses it and must be destroyed first.
    asio::io_context ioc;
    auto socket = connect_raw(ioc, port, c.sent(port));
    // The clock starts after the connection is made, when the proxy's own timer may already be
    // running; the slack in the comparison below covers that as well.
    const auto sent = Clock::now();
    const auto got = read_until_closed(socket, never);
    const auto took = since(sent);
    ASSERT_TRUE(got) << "still open after " << never.count() << " ms";
    // Only the lower bound needs a check of its own: ending too late already shows as a failed
    // read above.
    EXPECT_GE(took, c.limit - early);
    // A page that never completed its head has made no request to answer, so its connection closes
    // with no bytes at all.
    if (c.status == 0) {
      EXPECT_EQ(*got, "");
    } else {
      const auto reply = parse_reply(*got);
      ASSERT_TRUE(reply) << *got;
      EXPECT_EQ(reply->result_int(), c.status);
      // The "..." is cut off and the rest compared as a prefix, because the message goes on with
      // measured figures that differ from run to run.
      if (c.reason.ends_with("...")) {
        EXPECT_TRUE(reason_of(*reply).starts_with(c.reason.substr(0, c.reason.size() - 3))) << reason_of(*reply);
      } else if (!c.reason.empty()) {
        EXPECT_EQ(reason_of(*reply), c.reason);
      }
      // The backend reports how many bytes it read, so this shows that the whole 1048576 arrived.
      if (c.status == 200) {
        EXPECT_EQ(reply->body(), std::to_string(upload.size()));
      }
    }
    // This end is closed before the workers are counted, so that a connection held open by the
    // test cannot occupy one.
    socket.close();
    EXPECT_TRUE(all_workers_free(port, workers, normal_call, 2s));
  }
  const std::string lines = log.text();
  // A stalled backend never sent a head, so the log has a transport error and no status for it.
  EXPECT_NE(lines.find("proxy upstream transport error: GET /api/stall -> upstream stalled: nothing sent or received "
                       "for 500 ms\n"),
            std::string::npos)
      << lines;
  // The trickling backend did send its head, so 200 is logged although the page gets a 502 for the
  // body that never finished.
  EXPECT_NE(lines.find("proxy upstream status: GET /api/trickle -> 200\n"), std::string::npos) << lines;
}

// Shows that the proxy watches the page's connection while it waits for the backend, and drops the
// transfer as soon as the page is gone.
TEST_F(ProxyLimits, PageGivingUpCancelsItsUpstreamTransfer) {
  StderrCapture log;
  // Nothing but the page's leaving can end this exchange early.
  const unsigned short port = start({.upstream_exchange = 60s, .upstream_stall = 60s});
  {
    // The inner scope is what closes the connection: leaving it destroys the socket.
    asio::io_context ioc;
    auto socket = connect_raw(ioc, port, head("GET /api/stall", port));
    // The page may leave only after the backend has the request; any earlier, there might be no
    // transfer to cancel.
    ASSERT_TRUE(backend.wait_for_request("/api/stall", never));
  }  // the page gives up
  // The wait of 10 s is far below the 60 s limits, so a close seen here cannot come from a
  // timeout.
  EXPECT_TRUE(backend.wait_for_close("/api/stall", never));
  EXPECT_TRUE(all_workers_free(port, workers, normal_call, 2s));
  const std::string lines = log.text();
  EXPECT_NE(lines.find("proxy upstream transport error: GET /api/stall -> cancelled: the page closed its connection\n"),
            std::string::npos)
      << lines;
  // The backend had sent no status before the cancellation, so none may be logged.
  EXPECT_EQ(lines.find("proxy upstream status: GET /api/stall"), std::string::npos) << lines;
}

// A page that asks for a large reply and then reads nothing must not hold a worker: the proxy has
// to give up writing.
TEST_F(ProxyLimits, PageNotReadingItsReplyIsClosed) {
  const unsigned short port = start(quick);
  asio::io_context ioc;
  asio::ip::tcp::socket socket(ioc);
  // A small window, so that the reply cannot all wait in buffers.
  socket.open(asio::ip::tcp::v4());
  // Set between open and connect, because the receive window is settled while the connection is
  // being made.
  socket.set_option(asio::socket_base::receive_buffer_size(16 * 1024));
  socket.connect({asio::ip::make_address("127.0.0.1"), port});
  // Below the 8 MiB reply cap, so the reply is not refused for its size, and far above what the
  // small buffers can hold.
  const std::size_t size = 6 * 1024 * 1024;
  asio::write(socket, asio::buffer(head("GET /api/big/" + std::to_string(size), port)));
  // Without this wait the workers could be found free simply because the request had not reached
  // one yet.
  ASSERT_TRUE(backend.wait_for_request("/api/big/" + std::to_string(size), never));

  // Every worker is free while the page has read nothing.
  EXPECT_TRUE(all_workers_free(port, workers, normal_call, never));
  // Reading starts only now; any earlier it would let the blocked write go on and the stall would
  // disappear.
  const auto got = read_until_closed(socket, never);
  ASSERT_TRUE(got);
  // What arrived includes the head and is still smaller than the body alone, so the reply was cut
  // off.
  EXPECT_LT(got->size(), size);
}

// Tests each cap at its exact value and one byte above, both with an announced length and without
// one. Of the nine requests, two are refused by size before they reach the backend; the other
// seven get there, even where the reply is then too large.
TEST_F(ProxyLimits, SizesCappedWithTheErrorReply) {
  constexpr std::size_t request_cap = 64 * 1024;
  constexpr std::size_t reply_cap = 256 * 1024;
  // The target says what to send: "/api/reply/262145" gives a body of 262145 bytes. Targets that
  // match no other prefix are taken as chunked.
  UpstreamServer upstream([](const ReceivedRequest& r) {
    const auto size_after = [&](std::string_view prefix) { return std::stoul(r.target.substr(prefix.size())); };
    if (r.target == "/api/echo-size") return http_reply(200, {}, std::to_string(r.body.size()));
    if (r.target.starts_with("/api/reply/")) return http_reply(200, {}, std::string(size_after("/api/reply/"), 'r'));
    if (r.target.starts_with("/api/gzip/")) {
      return http_reply(200, {{"Content-Encoding", "gzip"}}, gzip(std::string(size_after("/api/gzip/"), 'z')));
    }
    // Chunked, so that no Content-Length announces the size.
    const std::string body(size_after("/api/chunked/"), 'c');
    std::string reply = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    // For 262145 bytes this makes 26 pieces of 10000 and one of 2145, with the sizes written in
    // hex as 2710 and 861.
    for (std::size_t at = 0; at < body.size(); at += 10000) {
      const std::string piece = body.substr(at, 10000);
      // A piece has at most 10000 bytes, so its size takes four hex digits at most.
      char size[16];
      std::snprintf(size, sizeof size, "%zx", piece.size());
      reply += std::string(size) + "\r\n" + piece + "\r\n";
    }
    // The chunk of size zero marks the end of the body.
    return reply + "0\r\n\r\n";
  });
  StderrCapture log;
  const unsigned short port = start_test_proxy(
      {.limits = {.request_body = request_cap, .reply_body = reply_cap}, .target = upstream.base()});
  const std::string too_large_request = "request body too large: more than 65536 bytes";
  const std::string too_large_reply = "read upstream response failed: reply body larger than 262144 bytes";
  // An oversized request is the page's doing and gives 413; an oversized reply is the upstream's
  // and gives 502. For gzip the decoded size counts, since the compressed form is tiny in both
  // cases.
  const struct {
    Outgoing request;
    unsigned status;
    std::string expected;  // the body when 200, else the error reason
  } cases[] = {
      {{.method = "POST", .target = "/api/echo-size", .body = std::string(request_cap, 'a')}, 200, "65536"},
      {{.method = "POST", .target = "/api/echo-size", .body = std::string(request_cap + 1, 'a')}, 413,
       too_large_request},
      {{.method = "POST", .target = "/api/echo-size", .body = std::string(request_cap, 'a'), .chunked = true}, 200,
       "65536"},
      {{.method = "POST", .target = "/api/echo-size", .body = std::string(request_cap + 1, 'a'), .chunked = true}, 413,
       too_large_request},
      {{.target = "/api/reply/262144"}, 200, std::string(reply_cap, 'r')},
      {{.target = "/api/reply/262145"}, 502, too_large_reply},
      {{.target = "/api/chunked/262145"}, 502, too_large_reply},
      {{.target = "/api/gzip/262144"}, 200, std::string(reply_cap, 'z')},
      // A bomb: some kB that decode to 16 times the cap.
      {{.target = "/api/gzip/4194304"}, 502, "read upstream response failed: gzip body decodes to more than 262144 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request.target + (c.request.chunked ? " chunked " : " ") + std::to_string(c.request.body.size()));
    const Reply reply = ask(port, c.request);
    EXPECT_EQ(reply.result_int(), c.status);
    EXPECT_EQ(c.status == 200 ? reply.body() : reason_of(reply), c.expected);
    // Error replies need this header as well, or the browser would hide their reason from the
    // page.
    EXPECT_EQ(reply[boost::beast::http::field::access_control_allow_origin], "*");
  }
  // Refused requests never reach the backend.
  EXPECT_EQ(upstream.requests().size(), 7u);
  EXPECT_NE(log.text().find("proxy body too large, refused: POST /api/echo-size\n"), std::string::npos) << log.text();
}

// Decides by Host and Origin headers who may use the proxy. Host must be the proxy's own address
// with its port; Origin may be absent, the app's, or plain http on this machine. Look-alikes that
// merely start with an accepted value must fail.
TEST(ProxyAdmission, OnlyItsOwnHostAndTheAppsOrALoopbackOrigin) {
  UpstreamServer upstream([](const ReceivedRequest&) { return http_reply(200, {}, "passed"); });
  StderrCapture log;
  const unsigned short port = start_test_proxy({.target = upstream.base()});
  const std::string own = own_host(port);
  const std::string foreign_host = "desktop proxy only serves requests for its own address";
  const std::string foreign_origin = "desktop proxy only serves the app";
  // Hosts and origins are lists so that a case can leave the header out or send it twice. A
  // repeated header is refused even if its first value would be accepted.
  const struct {
    std::string method;
    std::vector<std::string> hosts;
    std::vector<std::string> origins;
    std::string refused;  // the reason, or empty when passed
  } cases[] = {
      {"GET", {own}, {}, ""},
      {"GET", {"localhost:" + std::to_string(port)}, {}, ""},
      {"GET", {"LocalHost:" + std::to_string(port)}, {}, ""},
      {"GET", {}, {}, foreign_host},
      {"GET", {"127.0.0.1"}, {}, foreign_host},
      {"GET", {"127.0.0.1:" + std::to_string(port + 1)}, {}, foreign_host},
      {"GET", {"rebound.example:" + std::to_string(port)}, {}, foreign_host},  // DNS rebinding
      {"GET", {"[::1]:" + std::to_string(port)}, {}, foreign_host},
      {"GET", {own, own}, {}, foreign_host},
      {"GET", {own}, {"tvr://localhost"}, ""},
      {"POST", {own}, {"http://127.0.0.1:5173"}, ""},
      {"GET", {own}, {"http://localhost:4173"}, ""},
      {"GET", {own}, {"http://localhost"}, ""},
      {"GET", {own}, {"https://site.example"}, foreign_origin},
      {"POST", {own}, {"null"}, foreign_origin},
      {"GET", {own}, {"http://127.0.0.1.site.example"}, foreign_origin},
      {"GET", {own}, {"http://localhost:4173.site.example"}, foreign_origin},
      {"GET", {own}, {"https://127.0.0.1:5173"}, foreign_origin},
      {"GET", {own}, {"tvr://localhost.site.example"}, foreign_origin},
      {"GET", {own}, {"http://127.0.0.1:5173/"}, foreign_origin},
      {"GET", {own}, {"tvr://localhost", "https://site.example"}, foreign_origin},
      // A pre-flight of a foreign page is refused too, so that its request is never sent.
      {"OPTIONS", {own}, {"tvr://localhost"}, ""},
      {"OPTIONS", {own}, {"https://site.example"}, foreign_origin},
      {"OPTIONS", {"rebound.example:" + std::to_string(port)}, {"http://rebound.example:" + std::to_string(port)},
       foreign_host},
  };
  // Counts the requests that should have reached the backend so far, so that a refused one that
  // slips through fails at its own case.
  std::size_t forwarded = 0;
  for (const auto& c : cases) {
    // Written by hand, because a client library would add a proper Host header by itself and spoil
    // the cases without one or with two.
    std::string request = c.method + " /api/x HTTP/1.1\r\n";
    for (const auto& host : c.hosts) request += "Host: " + host + "\r\n";
    for (const auto& origin : c.origins) request += "Origin: " + origin + "\r\n";
    // Asking for the close lets the read below end as soon as the reply is complete.
    request += "Content-Length: 0\r\nConnection: close\r\n\r\n";
    SCOPED_TRACE(request);
    asio::io_context ioc;
    auto socket = connect_raw(ioc, port, request);
    const auto got = read_until_closed(socket, never);
    ASSERT_TRUE(got);
    const auto reply = parse_reply(*got);
    ASSERT_TRUE(reply) << *got;
    // An accepted pre-flight is answered by the proxy itself with 204, so it does not add to the
    // forwarded count.
    if (c.refused.empty()) {
      EXPECT_EQ(reply->result_int(), c.method == "OPTIONS" ? 204 : 200);
      if (c.method != "OPTIONS") ++forwarded;
    } else {
      EXPECT_EQ(reply->result_int(), 403);
      // The last case has a foreign host and a foreign origin and expects the host's reason, so
      // the host has to be checked first.
      EXPECT_EQ(reason_of(*reply), c.refused);
    }
    EXPECT_EQ((*reply)[boost::beast::http::field::access_control_allow_origin], "*");
    EXPECT_EQ(upstream.requests().size(), forwarded);
  }
  const std::string lines = log.text();
  // Both lines are searched for as one string, so the refusal must follow directly after its
  // request with nothing logged between them.
  EXPECT_NE(lines.find("proxy request: GET /api/x\nproxy foreign host, refused: GET /api/x\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("proxy request: POST /api/x\nproxy foreign origin, refused: POST /api/x\n"), std::string::npos)
      << lines;
}

// Covers requests whose meaning could differ between the proxy and the backend: a body whose end
// the proxy cannot tell, and a path that may resolve to another place.
TEST(ProxyAdmission, OtherTransferCodingsAndDotSegmentsRefused) {
  // Echoes target and body, so a passed case shows exactly what was forwarded.
  UpstreamServer upstream([](const ReceivedRequest& r) { return http_reply(200, {}, "got " + r.target + " " + r.body); });
  StderrCapture log;
  const unsigned short port = start_test_proxy({.target = upstream.base()});
  const std::string other_coding = "desktop proxy only accepts the chunked transfer coding";
  const std::string dots = "desktop proxy refuses paths with dot segments";
  const std::string host = "Host: " + own_host(port) + "\r\n";
  // A complete request of its own, placed where the body of the first one would be. Were the
  // connection read further after the refusal, this would be answered as a second request.
  const std::string smuggled = "GET /api/smuggled HTTP/1.1\r\n" + host + "\r\n";
  // Even "gzip, chunked" is refused, although its last coding marks the end of the body. Dot
  // segments are found in encoded form too, including "%2E%2E%2F" with its encoded slash, but
  // those in a query are left alone.
  const struct {
    std::string sent;
    unsigned status;
    std::string expected;  // the body when 200, else the error reason
  } cases[] = {
      // Before, the body of such a request was run as a request of its own.
      {"POST /api/te HTTP/1.1\r\n" + host + "Transfer-Encoding: gzip\r\n\r\n" + smuggled, 400, other_coding},
      {"POST /api/te HTTP/1.1\r\n" + host + "Transfer-Encoding: gzip, chunked\r\n\r\n4\r\nabcd\r\n0\r\n\r\n" + smuggled,
       400, other_coding},
      {"POST /api/te HTTP/1.1\r\n" + host + "Transfer-Encoding: identity\r\n\r\n" + smuggled, 400, other_coding},
      {"POST /api/te HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n4\r\nabcd\r\n0\r\n\r\n",
       200, "got /api/te abcd"},
      {"GET /api/../x HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n", 400, dots},
      {"GET /api/./x HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n", 400, dots},
      {"GET /api/%2e%2e/x HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n", 400, dots},
      {"GET /api/%2E%2E%2Fx HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n", 400, dots},
      {"GET /api/x?next=../y HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n", 200, "got /api/x?next=../y "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    asio::io_context ioc;
    auto socket = connect_raw(ioc, port, c.sent);
    const auto got = read_until_closed(socket, never);
    // The refused transfer codings do not ask for a close, so the proxy has to end the connection
    // on its own.
    ASSERT_TRUE(got) << "the connection stayed open";
    const auto reply = parse_reply(*got);
    ASSERT_TRUE(reply) << *got;
    EXPECT_EQ(reply->result_int(), c.status);
    EXPECT_EQ(c.status == 200 ? reply->body() : reason_of(*reply), c.expected);
    // The search starts at 1 to skip the status line of the reply itself, so a hit is the start of
    // a second one.
    EXPECT_EQ(got->find("HTTP/1.1", 1), std::string::npos) << "more than one reply";
  }
  // The two are the properly chunked POST and the GET with dots in its query.
  EXPECT_EQ(upstream.requests().size(), 2u);
  const std::string lines = log.text();
  // The embedded request must not even have been logged, which shows that it was never parsed as a
  // request.
  EXPECT_EQ(lines.find("smuggled"), std::string::npos) << lines;
  EXPECT_NE(lines.find("proxy unsupported transfer coding, refused: POST /api/te\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("proxy dot segments, refused: GET /api/../x\n"), std::string::npos) << lines;
}

// The configured backend on 127.0.0.2 counts as an outside address here; 127.0.0.1 (also under the
// name "localhost") as this machine.
TEST(ProxyRedirects, NotToThisMachineOrItsNetworksUnlessTheBackendIsThere) {
  // Stands for a service on this machine that a redirect from outside must not reach; its request
  // count shows whether one did.
  UpstreamServer inner([](const ReceivedRequest&) { return http_reply(200, {}, "inner"); });
  const std::string inner_port = std::to_string(inner.port());
  // The address is known only once the server runs, so the handler captures this string by
  // reference. It is filled in below, before the first request is sent.
  std::string front_base;
  UpstreamServer front(
      [&](const ReceivedRequest& r) {
        const auto to = [](std::string location) { return http_reply(302, {{"Location", location}}, ""); };
        if (r.target == "/api/relative") return to("/api/landing");
        if (r.target == "/api/to-front") return to(front_base + "/api/landing");
        if (r.target == "/api/to-inner") return to("http://127.0.0.1:" + inner_port + "/api/x");
        if (r.target == "/api/to-localhost") return to("http://localhost:" + inner_port + "/api/x");
        return http_reply(200, {}, "front");
      },
      std::nullopt, Listen{.address = "127.0.0.2"});
  front_base = front.base();
  const auto outside = [](std::string_view ip) { return ip != "127.0.0.2"; };
  const unsigned short port = start_test_proxy({.target = front_base, .is_internal = outside});
  // With the real judgement the backend itself is on this machine: redirects may stay here.
  const unsigned short at_home = start_test_proxy({.target = front_base});
  const std::string refused = "proxy upstream failed: redirect to an internal address refused: ";
  // The same redirect to the inner server is tried through both proxies: it is refused where the
  // backend counts as outside and followed where the backend is on this machine itself.
  const struct {
    unsigned short proxy;
    const char* target;
    unsigned status;
    std::string expected;  // the body when 200, else the start of the reason
  } cases[] = {
      {port, "/api/relative", 200, "front"},
      {port, "/api/to-front", 200, "front"},
      {port, "/api/to-inner", 502, refused + "127.0.0.1"},
      {port, "/api/to-localhost", 502, refused},  // the name is checked by the address it led to
      {at_home, "/api/to-inner", 200, "inner"},
  };
  // Grows only for the case that may get through, so a refused redirect must leave the inner
  // server without a request.
  std::size_t reached_inner = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const Reply reply = ask(c.proxy, {.target = c.target});
    EXPECT_EQ(reply.result_int(), c.status);
    if (c.status == 200) {
      EXPECT_EQ(reply.body(), c.expected);
      if (c.expected == "inner") ++reached_inner;
    } else {
      // Compared as a prefix, because for "localhost" the table leaves open which address the
      // message names.
      EXPECT_TRUE(reason_of(reply).starts_with(c.expected)) << reason_of(reply);
    }
    EXPECT_EQ(inner.requests().size(), reached_inner);
  }
}

// A redirect may stay on https but not fall back to plain http, where the request would travel
// unencrypted.
TEST(ProxyRedirects, NeverFromHttpsToHttp) {
  const TestPki pki = make_test_pki();
  UpstreamServer plain([](const ReceivedRequest&) { return http_reply(200, {}, "plain"); });
  // Captured by reference and set after the server has started, since its port is part of the
  // address.
  std::string secure_base;
  UpstreamServer secure(
      [&](const ReceivedRequest& r) {
        if (r.target == "/api/down") return http_reply(302, {{"Location", plain.base() + "/api/x"}}, "");
        if (r.target == "/api/along") return http_reply(302, {{"Location", secure_base + "/api/landing"}}, "");
        return http_reply(200, {}, "secure");
      },
      pki.server);
  secure_base = secure.base();
  // The test's own authority is passed in, as the server's certificate would otherwise fail
  // verification before any redirect is seen.
  const unsigned short port = start_test_proxy({.extra_ca_pem = pki.ca_pem, .target = secure_base});

  // The redirect within https comes first, which shows that redirects and the certificate work, so
  // the failure below is due to the change of scheme.
  EXPECT_EQ(ask(port, {.target = "/api/along"}).body(), "secure");
  const Reply down = ask(port, {.target = "/api/down"});
  EXPECT_EQ(down.result_int(), 502);
  EXPECT_EQ(reason_of(down), "proxy upstream failed: redirect from https to http refused");
  // The refusal must come before anything is sent: an error reply alone would not show that the
  // plain server was left alone.
  EXPECT_TRUE(plain.requests().empty());
  // Removes the whole directory around the CA file, so the helper has to place its files in a
  // directory used for nothing else.
  std::filesystem::remove_all(std::filesystem::path(pki.ca_file).parent_path());
}

}  // namespace
}  // namespace tvr::proxy
