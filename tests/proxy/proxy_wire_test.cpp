// The real proxy against real upstream servers on loopback ports.

#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "error_body.hpp"
#include "samples.hpp"
#include "proxy_client.hpp"
#include "stderr_capture.hpp"
#include "test_pki.hpp"
#include "upstream_server.hpp"

namespace tvr::proxy {
namespace {

using namespace testing;
namespace asio = boost::asio;
namespace http = boost::beast::http;

// A missing header gives "<absent>", so a failed comparison can tell it from a header that is
// present but empty.
std::string field(const Reply& reply, std::string_view name) {
  const auto it = reply.find(boost::beast::string_view(name.data(), name.size()));
  return it == reply.end() ? std::string("<absent>") : std::string(it->value().data(), it->value().size());
}

// The reply's headers other than those the server library adds for framing.
std::vector<Header> content_headers(const Reply& reply) {
  auto headers = header_list(reply);
  // Everything else stays in the list, so comparing the result with an exact vector also catches
  // headers that should not have been relayed.
  std::erase_if(headers, [](const Header& h) { return h.name == "Content-Length" || h.name == "Connection"; });
  return headers;
}

// Takes its argument by value, so callers can pass a braced list and the copy is extended in
// place.
std::vector<Header> with_cors_after(std::vector<Header> first) {
  first.insert(first.end(), expected_cors_headers.begin(), expected_cors_headers.end());
  return first;
}

// A redirect chain: /api/chain/N replies 302 to /api/chain/N-1, /api/chain/0 replies "end".
std::string chain_or(const ReceivedRequest& request, const std::function<std::string()>& otherwise) {
  // "/api/chain/2" leads to 1, then to 0, then to "end": N redirects and N + 1 requests. The
  // prefix is checked before std::stoi, which would throw on a target without a number. std::stoi
  // stops at the first non-digit, so "/api/chain/6?q=secret" still counts as 6.
  constexpr std::string_view prefix = "/api/chain/";
  if (!request.target.starts_with(prefix)) return otherwise();
  const int left = std::stoi(request.target.substr(prefix.size()));
  if (left == 0) return http_reply(200, {{"Content-Type", "text/plain"}}, "end");
  return http_reply(302, {{"Location", std::string(prefix) + std::to_string(left - 1)}}, "moved");
}

// Gives each test its own upstream, with start() to put a proxy in front of it. The server's
// handler looks up `respond` at the time of each request, so a test can replace it after
// construction but should do so before it sends anything. `respond` is declared before `upstream`
// and is therefore destroyed after it, so the handler does not outlive the function it calls.
class ProxyWire : public ::testing::Test {
 protected:
  // The upstream replies by request path; tests add behaviours through `respond`.
  std::function<std::string(const ReceivedRequest&)> respond = [](const ReceivedRequest&) {
    return http_reply(200, {{"Content-Type", "application/json"}}, R"({"error_code":0})");
  };
  UpstreamServer upstream{[this](const ReceivedRequest& r) { return chain_or(r, [&] { return respond(r); }); }};

  unsigned short start(ProxyOptions options = {}) {
    // Only an unset target is filled in. A test that passes an empty string keeps it, which the
    // malformed-base test relies on.
    if (!options.target) options.target = upstream.base();
    return start_test_proxy(std::move(options));
  }
};

TEST_F(ProxyWire, ForwardsMethodTargetHeadersAndBody) {
  // This one resolves the upstream base from the environment, as the application does.
  ::setenv("TVR_PROXY_TARGET", upstream.base().c_str(), 1);
  StderrCapture log;
  ProxyOptions options;
  // Calls start_test_proxy directly, because start() would fill in the target and the environment
  // variable would never be read.
  const unsigned short port = start_test_proxy(options);
  const std::string form = "dno=17&sid=abc&name=%E9%A2%98";
  const Reply reply = ask(port, {.method = "POST",
                                 .target = "/api/devices/active?x=1",
                                 .headers = {{"Country", "CN"},
                                             {"X-Trace", "one"},
                                             {"Accept-Language", "en"},
                                             {"Content-Type", "application/x-www-form-urlencoded"},
                                             {"X-Trace", "two"},
                                             {"Accept-Language", "zh-CN"},
                                             {"User-Agent", "WebView/1"}},
                                 .body = form});
  EXPECT_EQ(reply.result_int(), 200);
  EXPECT_EQ(reply.body(), R"({"error_code":0})");
  EXPECT_EQ(content_headers(reply), with_cors_after({{"Content-Type", "application/json"}}));

  // ASSERT and not EXPECT, since front() on an empty list is undefined.
  ASSERT_EQ(upstream.requests().size(), 1u);
  const ReceivedRequest got = upstream.requests().front();
  EXPECT_EQ(got.method, "POST");
  EXPECT_EQ(got.target, "/api/devices/active?x=1");
  EXPECT_EQ(got.body, form);
  // Host names the upstream and not the proxy, which was the host the client addressed.
  EXPECT_EQ(got.values("Host"), std::vector<std::string>{"127.0.0.1:" + std::to_string(upstream.port())});
  EXPECT_EQ(got.values("Content-Length"), std::vector<std::string>{std::to_string(form.size())});
  // Repeated "X-" headers both arrive in order, while of the two Accept-Language values just the
  // later one does, as in the header-rule unit tests.
  EXPECT_EQ(got.values("X-Trace"), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(got.values("Accept-Language"), std::vector<std::string>{"zh-CN"});
  EXPECT_EQ(got.values("Country"), std::vector<std::string>{"CN"});
  EXPECT_EQ(got.values("User-Agent"), std::vector<std::string>{"WebView/1"});
  EXPECT_EQ(got.values("Content-Type"), std::vector<std::string>{"application/x-www-form-urlencoded"});
  EXPECT_EQ(got.values("Accept"), std::vector<std::string>{"*/*"});
  EXPECT_EQ(got.values("Accept-Encoding"), std::vector<std::string>{"gzip"});
  EXPECT_TRUE(got.values("Expect").empty());

  // The whole log is compared, so a stray line would fail the test. The path appears without
  // "?x=1", although the upstream did receive the query.
  EXPECT_EQ(log.text(),
            "proxy request: POST /api/devices/active\n"
            "proxy upstream status: POST /api/devices/active -> 200\n");
}

TEST_F(ProxyWire, GetWithoutBodyKeepsQueryAndAddsClientDefaults) {
  // Proxy variables of the environment are not used: this one leads nowhere.
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"}) {
    ::setenv(name, "http://127.0.0.1:1", 1);
  }
  // The proxy starts after the variables are set. If it honoured them, the request would go to
  // port 1 on loopback and not reach the upstream, and the 200 below would not come back.
  const unsigned short port = start();
  const Reply reply = ask(port, {.target = "/wxcx/a?b=1&c=%20", .headers = {{"Accept-Encoding", "br, gzip, deflate"}}});
  EXPECT_EQ(reply.result_int(), 200);
  const ReceivedRequest got = upstream.requests().at(0);
  EXPECT_EQ(got.method, "GET");
  EXPECT_EQ(got.target, "/wxcx/a?b=1&c=%20");
  EXPECT_TRUE(got.body.empty());
  // A GET without a body must not announce one, not even with a length of zero.
  EXPECT_TRUE(got.values("Content-Length").empty());
  EXPECT_TRUE(got.values("Content-Type").empty());
  EXPECT_EQ(got.values("Accept-Encoding"), std::vector<std::string>{"gzip"});
  // The request lists no User-Agent. The test asks for exactly one non-empty value and leaves its
  // text open.
  EXPECT_EQ(got.values("User-Agent").size(), 1u);
  EXPECT_NE(got.values("User-Agent").front(), "");
}

TEST_F(ProxyWire, RelaysErrorStatusBodyAndOnlyContentType) {
  respond = [](const ReceivedRequest&) {
    // Content-Type appears twice here and is padded with spaces. The first one wins and is
    // trimmed; the second and the other upstream headers are not relayed.
    return http_reply(500,
                       {{"Content-Type", "  application/problem+json  "},
                        {"Set-Cookie", "sid=1"},
                        {"Cache-Control", "no-store"},
                        {"Location", "/elsewhere"},
                        {"Content-Type", "text/plain"}},
                       R"({"error_code":500,"error_reason":"boom"})");
  };
  StderrCapture log;
  const unsigned short port = start();
  const Reply reply = ask(port, {.method = "PUT", .target = "/api/x?y=2", .body = "b"});
  EXPECT_EQ(reply.result_int(), 500);
  EXPECT_EQ(reply.body(), R"({"error_code":500,"error_reason":"boom"})");
  EXPECT_EQ(content_headers(reply), with_cors_after({{"Content-Type", "application/problem+json"}}));
  // A 500 is still relayed as a normal reply, but its log line reads "status error" where a 200
  // reads "status".
  EXPECT_EQ(log.text(), "proxy request: PUT /api/x\nproxy upstream status error: PUT /api/x -> 500\n");
}

TEST_F(ProxyWire, MissingContentTypeGetsDefault) {
  respond = [](const ReceivedRequest&) { return http_reply(201, {}, "plain"); };
  const Reply reply = ask(start(), {.target = "/api/x"});
  EXPECT_EQ(reply.result_int(), 201);
  // The default is used without looking at the body, which here is plain text.
  EXPECT_EQ(field(reply, "Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(reply.body(), "plain");
}

TEST_F(ProxyWire, GzipDecodedOtherCodingsPassedAsReceived) {
  const std::string text(50000, 'z');
  respond = [&](const ReceivedRequest& r) {
    if (r.target == "/api/gzip") return http_reply(200, {{"Content-Encoding", "gzip"}}, gzip(text));
    // The coding name is matched without regard to case, and "x-gzip" is treated like "gzip".
    if (r.target == "/api/x-gzip") return http_reply(200, {{"Content-Encoding", "X-GZIP"}}, gzip(text));
    if (r.target == "/api/broken") return http_reply(200, {{"Content-Encoding", "gzip"}}, "not gzip");
    return http_reply(200, {{"Content-Encoding", "deflate"}}, "raw-bytes");
  };
  const unsigned short port = start();
  for (const char* target : {"/api/gzip", "/api/x-gzip"}) {
    const Reply reply = ask(port, {.target = target});
    EXPECT_EQ(reply.body(), text) << target;
    // The body has been decoded, so a remaining Content-Encoding would make the client try to
    // decode it again.
    EXPECT_EQ(field(reply, "Content-Encoding"), "<absent>");
  }
  const Reply other = ask(port, {.target = "/api/deflate"});
  EXPECT_EQ(other.body(), "raw-bytes");
  EXPECT_EQ(field(other, "Content-Encoding"), "<absent>");

  const Reply broken = ask(port, {.target = "/api/broken"});
  // The upstream said 200, but a body that cannot be decoded makes the whole reply a 502, so the
  // client does not receive damaged data under a success status.
  EXPECT_EQ(broken.result_int(), 502);
  const auto body = parse_error_body(broken.body());
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->error_reason.starts_with("read upstream response failed: ")) << body->error_reason;
}

TEST_F(ProxyWire, FollowsFiveRedirectsAndFailsOnTheSixth) {
  StderrCapture log;
  const unsigned short port = start();
  const Reply five = ask(port, {.target = "/api/chain/5"});
  EXPECT_EQ(five.result_int(), 200);
  EXPECT_EQ(five.body(), "end");
  // Targets 5, 4, 3, 2, 1 and 0 make six requests for five redirects.
  EXPECT_EQ(upstream.requests().size(), 6u);

  const Reply six = ask(port, {.target = "/api/chain/6?q=secret"});
  EXPECT_EQ(six.result_int(), 502);
  EXPECT_EQ(content_headers(six), with_cors_after({{"Content-Type", "application/json; charset=utf-8"}}));
  const auto body = parse_error_body(six.body());
  ASSERT_TRUE(body);
  EXPECT_EQ(body->error_code, -502);
  EXPECT_TRUE(body->error_reason.starts_with("proxy upstream failed: ")) << body->error_reason;
  // The second call adds the requests for 6, 5, 4, 3, 2 and 1, which brings 6 to 12. The reply to
  // "/api/chain/1" is the sixth redirect, so "/api/chain/0" is not requested again.
  EXPECT_EQ(upstream.requests().size(), 12u);  // the 6th redirect is not followed
  // The log names the path the client asked for, without its query, and not the hop at which the
  // chain broke off.
  EXPECT_NE(log.text().find("proxy upstream transport error: GET /api/chain/6 -> "), std::string::npos) << log.text();
}

TEST_F(ProxyWire, SeeOtherAfterPostBecomesGetWithoutBody) {
  respond = [](const ReceivedRequest& r) {
    if (r.target == "/api/post") return http_reply(303, {{"Location", "/api/landing?from=post"}}, "");
    return http_reply(200, {}, "landed " + r.method);
  };
  const Reply reply = ask(start(), {.method = "POST",
                                    .target = "/api/post",
                                    .headers = {{"Content-Type", "application/x-www-form-urlencoded"}},
                                    .body = "a=1"});
  EXPECT_EQ(reply.body(), "landed GET");
  const auto requests = upstream.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].target, "/api/landing?from=post");
  // The body and the headers that describe it must go together: a Content-Length left over from
  // "a=1" would have the upstream wait for three bytes that never come.
  EXPECT_TRUE(requests[1].body.empty());
  EXPECT_TRUE(requests[1].values("Content-Length").empty());
  EXPECT_TRUE(requests[1].values("Content-Type").empty());
}

TEST_F(ProxyWire, CredentialsNotCarriedToAnotherOrigin) {
  // A second server on the same host. Its different port alone makes it another origin.
  UpstreamServer other([](const ReceivedRequest&) { return http_reply(200, {}, "other"); });
  respond = [&](const ReceivedRequest& r) {
    if (r.target == "/api/same") return http_reply(302, {{"Location", "/api/landing"}}, "");
    if (r.target == "/api/away") return http_reply(302, {{"Location", other.base() + "/api/landing"}}, "");
    return http_reply(200, {}, "here");
  };
  const unsigned short port = start();
  const std::vector<Header> headers{{"Authorization", "Bearer t"}, {"Cookie", "c=1"}, {"X-Trace", "kept"}};
  EXPECT_EQ(ask(port, {.target = "/api/same", .headers = headers}).body(), "here");
  EXPECT_EQ(ask(port, {.target = "/api/away", .headers = headers}).body(), "other");

  // Request 0 is "/api/same" and request 1 the landing page after the redirect, so this looks at
  // what was sent on the second hop.
  const ReceivedRequest same = upstream.requests().at(1);
  EXPECT_EQ(same.values("Authorization"), std::vector<std::string>{"Bearer t"});
  EXPECT_EQ(same.values("Cookie"), std::vector<std::string>{"c=1"});
  const ReceivedRequest away = other.requests().at(0);
  EXPECT_TRUE(away.values("Authorization").empty());
  EXPECT_TRUE(away.values("Cookie").empty());
  // The other headers still follow the redirect; just the two that carry credentials are held
  // back.
  EXPECT_EQ(away.values("X-Trace"), std::vector<std::string>{"kept"});
}

TEST_F(ProxyWire, TemporaryRedirectOfPostRelayedWithoutLocation) {
  respond = [](const ReceivedRequest&) {
    // redirect_method gives no next method for a POST with 307, so the reply itself goes back to
    // the client, with its status and body but without Location.
    return http_reply(307, {{"Location", "/api/elsewhere"}, {"Content-Type", "text/plain"}}, "go there");
  };
  const Reply reply = ask(start(), {.method = "POST", .target = "/api/keep", .body = "a=1"});
  EXPECT_EQ(reply.result_int(), 307);
  EXPECT_EQ(reply.body(), "go there");
  EXPECT_EQ(content_headers(reply), with_cors_after({{"Content-Type", "text/plain"}}));
  // A single request shows that the POST was not sent a second time, neither to the same path nor
  // to the new one.
  EXPECT_EQ(upstream.requests().size(), 1u);
}

TEST_F(ProxyWire, BodyBreakingOffGives502WithMatchingReason) {
  respond = [](const ReceivedRequest& r) {
    const unsigned status = r.target == "/api/error" ? 503 : 200;
    // Written by hand because the length has to be wrong: 100 bytes are announced, 10 are sent,
    // and then the connection closes.
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: 100\r\nConnection: close\r\n\r\nonly ten b";
  };
  StderrCapture log;
  const unsigned short port = start();
  const struct {
    const char* target;
    const char* reason_start;
    const char* line;
  } cases[] = {
      {"/api/ok", "read upstream response failed: ", "proxy upstream status: GET /api/ok -> 200\n"},
      {"/api/error", "read upstream error failed: ", "proxy upstream status error: GET /api/error -> 503\n"},
  };
  for (const auto& c : cases) {
    const Reply reply = ask(port, {.target = c.target});
    EXPECT_EQ(reply.result_int(), 502);
    const auto body = parse_error_body(reply.body());
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->error_reason.starts_with(c.reason_start)) << body->error_reason;
    EXPECT_NE(log.text().find(c.line), std::string::npos) << log.text();
  }
}

TEST_F(ProxyWire, NothingListeningGives502WithoutQueryAnywhere) {
  unsigned short closed_port;
  {
    asio::io_context ioc;
    // Port 0 lets the system pick a free port. The acceptor closes at the end of the block, so
    // nothing listens there when the proxy tries to connect.
    asio::ip::tcp::acceptor probe(ioc, {asio::ip::make_address("127.0.0.1"), 0});
    closed_port = probe.local_endpoint().port();
  }
  StderrCapture log;
  const unsigned short port = start({.target = "http://127.0.0.1:" + std::to_string(closed_port)});
  const Reply reply = ask(port, {.method = "POST", .target = "/api/x?sid=secret", .body = "k=v"});
  EXPECT_EQ(reply.result_int(), 502);
  const auto body = parse_error_body(reply.body());
  ASSERT_TRUE(body) << reply.body();
  EXPECT_EQ(body->error_code, -502);
  EXPECT_TRUE(body->error_reason.starts_with("proxy upstream failed: ")) << body->error_reason;
  // The prefix alone is not enough; some detail from the failed connection has to follow it.
  EXPECT_GT(body->error_reason.size(), std::string_view("proxy upstream failed: ").size());
  EXPECT_EQ(body->error_reason.find("secret"), std::string::npos);
  const std::string lines = log.text();
  EXPECT_TRUE(lines.starts_with("proxy request: POST /api/x\nproxy upstream transport error: POST /api/x -> ")) << lines;
  // The query must stay out of the log as well as the reply, because the transport's own message
  // may quote the full URL.
  EXPECT_EQ(lines.find("secret"), std::string::npos);
}

TEST_F(ProxyWire, MalformedUpstreamBaseIsATransportFailure) {
  // A bad base does not keep the proxy from starting. It shows up on each request, in the same
  // form as a failed connection.
  for (const char* base : {"", "ftp://127.0.0.1"}) {
    const Reply reply = ask(start({.target = base}), {.target = "/api/x?q=secret"});
    EXPECT_EQ(reply.result_int(), 502) << base;
    const auto body = parse_error_body(reply.body());
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->error_reason.starts_with("proxy upstream failed: ")) << body->error_reason;
    EXPECT_EQ(body->error_reason.find("secret"), std::string::npos) << body->error_reason;
  }
}

TEST_F(ProxyWire, PreflightRepliedToLocallyOnAnyPath) {
  StderrCapture log;
  const unsigned short port = start();
  for (const char* target : {"/api/x", "/other"}) {
    const Reply reply = ask(port, {.method = "OPTIONS",
                                   .target = target,
                                   .headers = {{"Access-Control-Request-Method", "POST"}}});
    EXPECT_EQ(reply.result_int(), 204);
    // The unfiltered header list is compared here, so a preflight reply carries no Content-Length
    // or Connection header either.
    EXPECT_EQ(header_list(reply), expected_cors_headers);
    EXPECT_TRUE(reply.body().empty());
  }
  EXPECT_TRUE(upstream.requests().empty());
  // There is no upstream status line after either request, which matches the empty request list
  // above.
  EXPECT_EQ(log.text(), "proxy request: OPTIONS /api/x\nproxy request: OPTIONS /other\n");
}

TEST_F(ProxyWire, RoutesByPrefix) {
  StderrCapture log;
  const unsigned short port = start();
  const struct {
    const char* target;
    unsigned status;
  } cases[] = {{"/api/", 200}, {"/api", 404}, {"/wxcx/x", 200}, {"/wxcx", 404}, {"/WXCX/x", 404}};
  for (const auto& c : cases) EXPECT_EQ(ask(port, {.target = c.target}).result_int(), c.status) << c.target;
  // Of the five targets, "/api/" and "/wxcx/x" reach the upstream; the other three are answered by
  // the proxy itself.
  EXPECT_EQ(upstream.requests().size(), 2u);

  const Reply favicon = ask(port, {.target = "/favicon.ico?v=2"});
  EXPECT_EQ(favicon.result_int(), 404);
  EXPECT_EQ(favicon.body(), R"({"error_code":-404,"error_reason":"desktop proxy only supports /api and /wxcx"})");
  EXPECT_EQ(content_headers(favicon), with_cors_after({{"Content-Type", "application/json; charset=utf-8"}}));
  // Checks just the end of the log, since the five calls before it have logged too. The query
  // "?v=2" is missing from both lines.
  EXPECT_TRUE(log.text().ends_with("proxy request: GET /favicon.ico\nproxy skip unsupported path: /favicon.ico\n"))
      << log.text();
}

TEST_F(ProxyWire, KeepAliveAndExpectContinue) {
  const unsigned short port = start();
  ProxyConnection connection(port);
  EXPECT_EQ(connection.send({.target = "/api/one"}).result_int(), 200);
  // A refusal made by the proxy itself must leave the connection usable too, as the next request
  // goes out on the same socket.
  EXPECT_EQ(connection.send({.target = "/nowhere"}).result_int(), 404);

  // The body is sent only after the proxy's interim 100 reply.
  const std::string head = "POST /api/three HTTP/1.1\r\nHost: " + own_host(port) +
                           "\r\nExpect: 100-continue\r\nContent-Length: 5\r\n\r\n";
  // Sends the head alone and holds the five body bytes back. A proxy that waited for them before
  // answering would leave both sides waiting.
  asio::write(connection.socket(), asio::buffer(head));
  http::response<http::empty_body> interim;
  // Reads share the connection's buffer because Beast may take in more bytes than one message
  // needs. A separate buffer could lose the start of the next reply.
  http::read(connection.socket(), connection.buffer(), interim);
  EXPECT_EQ(interim.result_int(), 100);
  asio::write(connection.socket(), asio::buffer(std::string("hello")));
  Reply reply;
  http::read(connection.socket(), connection.buffer(), reply);
  EXPECT_EQ(reply.result_int(), 200);

  const auto requests = upstream.requests();
  // "/nowhere" never got to the upstream, so the POST is its second request.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].body, "hello");
  EXPECT_EQ(requests[1].values("Expect"), std::vector<std::string>{"100-continue"});
}

TEST_F(ProxyWire, ChunkedAndHeadRequests) {
  respond = [](const ReceivedRequest& r) { return http_reply(200, {{"Content-Type", "text/plain"}}, "got " + r.body); };
  const unsigned short port = start();
  ProxyConnection connection(port);
  // The 11 is Beast's notation for HTTP/1.1, the version that chunked bodies need.
  http::request<http::string_body> chunked{http::verb::post, "/api/chunked", 11};
  chunked.set(http::field::host, own_host(port));
  chunked.chunked(true);
  chunked.body() = std::string(20000, 'c');
  http::write(connection.socket(), chunked);
  Reply reply;
  http::read(connection.socket(), connection.buffer(), reply);
  // The upstream echoes what it read, so the 20000 bytes must arrive complete and without chunk
  // framing mixed in.
  EXPECT_EQ(reply.body(), "got " + std::string(20000, 'c'));

  http::request<http::empty_body> head{http::verb::head, "/api/head", 11};
  head.set(http::field::host, own_host(port));
  http::write(connection.socket(), head);
  http::response_parser<http::string_body> parser;
  // A reply to HEAD may announce a length but carries no body. The parser cannot know which method
  // was asked, so without skip it could wait for bytes that never come.
  parser.skip(true);
  http::read(connection.socket(), connection.buffer(), parser);
  EXPECT_EQ(parser.get().result_int(), 200);
  EXPECT_EQ(upstream.requests().at(1).method, "HEAD");
  EXPECT_EQ(connection.send({.target = "/api/after"}).body(), "got ");  // the connection is still in step
}

TEST_F(ProxyWire, CallsOnNewClientConnectionsShareUpstreamConnections) {
  // Uses kept_alive_reply because sharing needs an upstream that leaves its connections open.
  // Echoing the target shows that each caller gets the reply to its own request.
  respond = [](const ReceivedRequest& r) { return kept_alive_reply(200, {}, r.target); };
  const unsigned short port = start();
  for (int i = 0; i < 20; ++i) {
    const std::string target = "/api/call/" + std::to_string(i);
    EXPECT_EQ(ask(port, {.target = target}).body(), target);
  }
  EXPECT_EQ(upstream.requests().size(), 20u);
  // With twenty calls over at most two connections, at least eighteen of them reused one.
  EXPECT_LE(upstream.connections(), 2u);
}

TEST_F(ProxyWire, ReusedClientCarriesNothingIntoTheNextCall) {
  // The upstream sets a cookie on purpose: a client that stored cookies would send it back with
  // the second call.
  respond = [](const ReceivedRequest&) { return kept_alive_reply(200, {{"Set-Cookie", "sid=1; Path=/"}}, "ok"); };
  const unsigned short port = start();
  ask(port, {.method = "POST",
             .target = "/api/first",
             .headers = {{"Authorization", "Bearer t"},
                         {"Cookie", "c=1"},
                         {"X-Trace", "one"},
                         {"Content-Type", "text/plain"},
                         {"User-Agent", "WebView/1"}},
             .body = "a=1"});
  ask(port, {.target = "/api/second"});

  // This is what gives the checks below their meaning. On a fresh connection, leftovers from the
  // first call might not show.
  ASSERT_EQ(upstream.connections(), 1u);  // both went over the same upstream connection
  const ReceivedRequest second = upstream.requests().at(1);
  EXPECT_EQ(second.method, "GET");
  EXPECT_TRUE(second.body.empty());
  // The Cookie check covers two sources, the client's own "c=1" from the first call and the
  // upstream's "sid=1".
  for (const char* name : {"Authorization", "Cookie", "X-Trace", "Content-Type", "Content-Length"}) {
    EXPECT_TRUE(second.values(name).empty()) << name;
  }
  ASSERT_EQ(second.values("User-Agent").size(), 1u);
  // The second call names no User-Agent and must get the default back, not the value set for the
  // call before.
  EXPECT_NE(second.values("User-Agent").front(), "WebView/1");
}

TEST_F(ProxyWire, HungUpstreamDelaysOnlyItsOwnRequest) {
  std::promise<void> release;
  // The handler captures its own copy of the shared future. Once the promise is fulfilled, each
  // wait returns at once, including those of later requests.
  std::shared_future<void> released = release.get_future().share();
  respond = [released](const ReceivedRequest& r) {
    if (r.target == "/api/hang") released.wait();
    return kept_alive_reply(200, {}, r.target);
  };
  const unsigned short port = start();
  // The hung exchange takes the upstream connection that the first call left idle.
  EXPECT_EQ(ask(port, {.target = "/api/first"}).body(), "/api/first");
  // std::launch::async is needed here: a deferred task would not send its request until get(), and
  // the wait on the next line would find just one request.
  auto hung = std::async(std::launch::async, [port] { return ask(port, {.target = "/api/hang"}); });
  // Counts the first call and the hung one. Waiting for both ensures that the hung request already
  // holds the idle connection before the quick calls start.
  upstream.wait_for_requests(2);

  for (const char* target : {"/api/quick", "/api/quicker"}) EXPECT_EQ(ask(port, {.target = target}).body(), target);
  // A wait of zero seconds just polls. A timeout proves that the quick calls finished while the
  // first was still open, not after it.
  EXPECT_EQ(hung.wait_for(std::chrono::seconds(0)), std::future_status::timeout);  // still hanging
  EXPECT_EQ(upstream.connections(), 2u);  // the hung one's, and one that the quick calls share

  // Has to come before get(), which would otherwise wait for a reply that the upstream is still
  // holding back.
  release.set_value();
  EXPECT_EQ(hung.get().body(), "/api/hang");
}

TEST_F(ProxyWire, ConnectionsPastTheWorkerLimitRefusedPolitely) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  respond = [released](const ReceivedRequest& r) {
    released.wait();
    return http_reply(200, {}, r.target);
  };
  StderrCapture log;
  const unsigned short port = start({.max_workers = 1});
  auto busy = std::async(std::launch::async, [port] { return ask(port, {.target = "/api/hang"}); });
  // The single worker must be taken before the next call, or that call could get the worker and
  // hang instead of being refused.
  upstream.wait_for_requests(1);

  // The refusal still reads the request, since its log line names the method and the path, again
  // without the query.
  const Reply refused = ask(port, {.method = "POST", .target = "/api/other?x=1", .body = "a=1"});
  EXPECT_EQ(refused.result_int(), 503);
  const auto body = parse_error_body(refused.body());
  ASSERT_TRUE(body);
  EXPECT_EQ(body->error_code, -503);
  EXPECT_EQ(body->error_reason, "desktop proxy is busy: too many connections");
  EXPECT_EQ(content_headers(refused), with_cors_after({{"Content-Type", "application/json; charset=utf-8"}}));
  EXPECT_NE(log.text().find("proxy busy, refused: POST /api/other\n"), std::string::npos) << log.text();

  release.set_value();
  EXPECT_EQ(busy.get().result_int(), 200);
  // The worker is free again once its connection has closed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The worker may still be closing its connection when the busy reply arrives, so another 503 is
  // acceptable for a moment. The loop retries every 5 ms and fails after 10 seconds instead of
  // running forever.
  while (ask(port, {.target = "/api/again"}).result_int() != 200) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the worker was not free again within 10 s";
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TEST_F(ProxyWire, IdleKeptAliveConnectionIsClosed) {
  // Shortens the wait for the next request to 50 ms so that the test ends quickly.
  const unsigned short port = start({.limits = {.request_wait = std::chrono::milliseconds(50)}});
  ProxyConnection connection(port);
  EXPECT_EQ(connection.send({.target = "/api/one"}).result_int(), 200);
  boost::beast::error_code ec;
  std::array<char, 16> scrap;
  connection.socket().read_some(asio::buffer(scrap), ec);  // returns once the proxy closes
  // eof means an orderly close. A reset would give a different error, and unexpected bytes would
  // give none, so either would fail here.
  EXPECT_EQ(ec, asio::error::eof);
}

TEST(ProxyListen, PortInUseReportsAndEndsTheThread) {
  asio::io_context ioc;
  // Holds a port chosen by the system for the whole test, so the proxy's attempt to bind it must
  // fail.
  asio::ip::tcp::acceptor holder(ioc, {asio::ip::make_address("127.0.0.1"), 0});
  StderrCapture log;
  ProxyOptions options;
  options.port = holder.local_endpoint().port();
  options.on_listening = [](unsigned short) { ADD_FAILURE() << "bound a port that is in use"; };
  // Starting succeeds even though the port is taken: the bind failure is not part of the return
  // value and is reported on stderr instead.
  ASSERT_TRUE(start_proxy(options).has_value());
  // Waits for a complete line, because the message is written by the proxy's thread and may come
  // after start_proxy has returned.
  EXPECT_EQ(log.wait_for("\n"), "desktop proxy listen failed: Address already in use\n");
}

// Makes a fresh set of test certificates for each test and deletes it afterwards. `pki` must stay
// declared before `pki_dir`, because members are initialised in that order and the directory is
// taken from the CA file's path.
class ProxyTls : public ::testing::Test {
 protected:
  const TestPki pki = make_test_pki();
  const std::filesystem::path pki_dir = std::filesystem::path(pki.ca_file).parent_path();

  // Removes the whole directory that holds the CA file, so make_test_pki must keep giving each set
  // a directory of its own.
  ~ProxyTls() override { std::filesystem::remove_all(pki_dir); }
};

TEST_F(ProxyTls, TrustsOnlyTheGivenRoots) {
  UpstreamServer secure([](const ReceivedRequest&) { return http_reply(200, {}, "secure"); }, pki.server);

  // The test CA is handed to this proxy directly, and the same server is then used for the
  // untrusted case, so the roots are what differs between the two calls.
  const Reply trusted = ask(start_test_proxy({.extra_ca_pem = pki.ca_pem, .target = secure.base()}), {.target = "/api/s"});
  EXPECT_EQ(trusted.result_int(), 200);
  EXPECT_EQ(trusted.body(), "secure");

  // The library's default trust locations are not consulted either.
  ::setenv("SSL_CERT_FILE", pki.ca_file.c_str(), 1);
  ::setenv("SSL_CERT_DIR", pki_dir.c_str(), 1);
  // Started after the two variables are set, without the extra CA. If the defaults were consulted,
  // the test CA would be found through them and this call would succeed.
  const Reply untrusted = ask(start_test_proxy({.target = secure.base()}), {.target = "/api/s"});
  EXPECT_EQ(untrusted.result_int(), 502);
  const auto body = parse_error_body(untrusted.body());
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->error_reason.starts_with("proxy upstream failed: ")) << body->error_reason;
  // Just the trusted call was received. The other one failed before its HTTP request was sent, so
  // nothing of it reached a server that had not been verified.
  EXPECT_EQ(secure.requests().size(), 1u);
}

TEST_F(ProxyTls, CallsShareConnectionsAndSessions) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  UpstreamServer secure(
      [released](const ReceivedRequest& r) {
        if (r.target == "/api/hang") released.wait();
        return kept_alive_reply(200, {}, r.target);
      },
      pki.server);
  const unsigned short port = start_test_proxy({.extra_ca_pem = pki.ca_pem, .target = secure.base()});
  for (int i = 0; i < 20; ++i) EXPECT_EQ(ask(port, {.target = "/api/s"}).result_int(), 200);
  EXPECT_LE(secure.connections(), 2u);

  // While the idle connection is busy with a hung exchange, the next call opens another one,
  // resuming the TLS session of the first.
  const std::size_t opened = secure.connections();
  auto hung = std::async(std::launch::async, [port] { return ask(port, {.target = "/api/hang"}); });
  // The twenty calls above plus the hung one make 21. From here on the idle connection is known to
  // be in use.
  secure.wait_for_requests(21);
  EXPECT_EQ(ask(port, {.target = "/api/quick"}).body(), "/api/quick");
  // Exactly one more connection than before: the quick call neither waited for the hung one nor
  // opened more than it needed.
  EXPECT_EQ(secure.connections(), opened + 1);
  // A lower bound, because if the twenty calls used two connections, the second may already have
  // resumed a session.
  EXPECT_GE(secure.resumed_handshakes(), 1u);

  release.set_value();
  EXPECT_EQ(hung.get().body(), "/api/hang");
}

}  // namespace
}  // namespace tvr::proxy
