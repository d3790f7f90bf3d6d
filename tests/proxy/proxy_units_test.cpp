/*
 * Checks the proxy's building blocks by calling them directly and comparing exact results, from
 * error bodies, routing and header rules to redirects, gzip decoding, address and path checks and
 * the choice of upstream. Most tests walk a table of inputs and expected outputs, and many print
 * the input on failure so that the broken row can be found. The rows sit close to the edge of each
 * rule, so a small change in a matcher shows up as one failing row. The tests need no particular
 * order; the one that changes the process environment clears its variable at the start and again
 * at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app_config.hpp"
#include "ca_bundle.hpp"
#include "admission.hpp"
#include "error_body.hpp"
#include "samples.hpp"
#include "forward.hpp"
#include "gzip.hpp"
#include "internal_address.hpp"
#include "proxy.hpp"
#include "redact.hpp"
#include "redirect.hpp"

namespace tvr::proxy {
namespace {

using testing::expected_cors_headers;
using testing::gzip;
using testing::parse_error_body;

TEST(ErrorReply, ReasonsParseBackUnchanged) {
  // These texts stress JSON escaping: quotes, backslashes, control characters and non-ASCII text.
  // The entry with a NUL passes its length, 12, because a constructor that takes only the pointer
  // would stop at the NUL and keep just the first four characters.
  const std::vector<std::string> reasons{
      "plain",
      R"(quote " and backslash \ and "both\")",
      std::string("controls \x01\x02\b\f\n\r\t\x1f end"),
      std::string("nul \0 inside", 12),
      "unicode 题库 \u2028 kept",
      "",
  };
  for (const std::string& reason : reasons) {
    const Response response = proxy_error(502, reason);
    // The body is parsed back instead of being compared as text, so the escapes may be spelled in
    // any valid way as long as the reason survives unchanged.
    const auto body = parse_error_body(response.body);
    ASSERT_TRUE(body) << response.body;
    EXPECT_EQ(body->error_code, -502);
    EXPECT_EQ(body->error_reason, reason);
  }
}

TEST(ErrorReply, ExactFormStatusAndHeaders) {
  const Response response = proxy_error(404, unsupported_path_reason);
  EXPECT_EQ(response.status, 404u);
  // Here the bytes themselves are fixed: key order, no spaces, and the HTTP status negated as the
  // error code, so 404 gives -404.
  EXPECT_EQ(response.body, R"({"error_code":-404,"error_reason":"desktop proxy only supports /api and /wxcx"})");
  std::vector<Header> expected{{"Content-Type", "application/json; charset=utf-8"}};
  expected.insert(expected.end(), expected_cors_headers.begin(), expected_cors_headers.end());
  // Comparing whole vectors fixes order and count too: Content-Type comes first, then the CORS
  // headers, and nothing else.
  EXPECT_EQ(response.headers, expected);
  EXPECT_EQ(proxy_error(400, "x").body, R"({"error_code":-400,"error_reason":"x"})");
}

TEST(Cors, AppendedInOrderAfterExistingHeaders) {
  const Response response = with_cors(Response{.status = 201, .headers = {{"Content-Type", "text/plain"}}, .body = "b"});
  // One header of its own plus four for CORS makes five. This has to be an ASSERT, because the
  // std::equal call below reads from the second header onwards without checking where the list
  // ends.
  ASSERT_EQ(response.headers.size(), 5u);
  EXPECT_EQ(response.headers.front(), (Header{"Content-Type", "text/plain"}));
  EXPECT_TRUE(std::equal(expected_cors_headers.begin(), expected_cors_headers.end(), response.headers.begin() + 1));
  EXPECT_EQ(response.body, "b");

  const Response preflight = preflight_response();
  EXPECT_EQ(preflight.status, 204u);
  EXPECT_EQ(preflight.headers, expected_cors_headers);
  EXPECT_TRUE(preflight.body.empty());
}

TEST(Routing, PrefixesMatchByteForByte) {
  // A prefix counts only with its trailing slash, so "/api" is refused, and so is "/api?/", where
  // a question mark stands in place of the slash. OPTIONS is decided before the path, which makes
  // "/other" a preflight. Methods are case-sensitive: "options" is forwarded like any other
  // method.
  const struct {
    std::string_view method, target;
    Route route;
  } cases[] = {
      {"GET", "/api/", Route::forward},        {"GET", "/api", Route::refuse},
      {"POST", "/api/devices/active?x=1", Route::forward},
      {"GET", "/wxcx/x", Route::forward},      {"GET", "/wxcx", Route::refuse},
      {"GET", "/WXCX/x", Route::refuse},       {"GET", "/API/x", Route::refuse},
      {"GET", "/apix/", Route::refuse},        {"GET", "//api/x", Route::refuse},
      {"GET", "/favicon.ico", Route::refuse},  {"GET", "/api?/", Route::refuse},
      {"OPTIONS", "/api/x", Route::preflight}, {"OPTIONS", "/other", Route::preflight},
      {"options", "/api/x", Route::forward},   {"BREW", "/wxcx/pot", Route::forward},
  };
  for (const auto& c : cases) EXPECT_EQ(route_for(c.method, c.target), c.route) << c.method << " " << c.target;
}

TEST(Routing, RequestPathStopsAtFirstQuestionMark) {
  EXPECT_EQ(request_path("/api/a?b=1?c"), "/api/a");
  EXPECT_EQ(request_path("/api/a"), "/api/a");
  // A target that begins with the question mark has an empty path, which is a valid result and not
  // an error.
  EXPECT_EQ(request_path("?x"), "");
}

TEST(HeaderRules, ForwardedInArrivalOrder) {
  // Host and Content-Length are dropped in whatever case they are spelled. Names that start with
  // "X-" keep each occurrence, while for other names the last one wins.
  const std::vector<Header> incoming{
      {"Host", "127.0.0.1:27777"},  {"Content-Length", "3"},     {"Origin", "tvr://localhost"},
      {"X-Trace", "a"},             {"Accept-Language", "zh"},   {"x-trace", "b"},
      {"content-length", "3"},      {"Country", "CN"},           {"accept-language", "en"},
      {"HOST", "other"},            {"X-Trace", "c"},            {"Xtra", "1"},
      {"Xtra", "2"},                {"Cookie", ""},
  };
  // A later duplicate takes the place of the first one, name spelling included: "accept-language:
  // en" stands where "Accept-Language: zh" arrived. "Xtra" has no hyphen after the X, so it counts
  // as an ordinary name and just "2" remains. An empty Cookie is still forwarded.
  const std::vector<Header> expected{
      {"Origin", "tvr://localhost"}, {"X-Trace", "a"}, {"accept-language", "en"}, {"x-trace", "b"},
      {"Country", "CN"},             {"X-Trace", "c"}, {"Xtra", "2"},             {"Cookie", ""},
  };
  EXPECT_EQ(forwarded_headers(incoming), expected);
}

TEST(HeaderRules, AcceptEncodingNarrowedToReadableCodings) {
  const struct {
    std::string_view in, out;
  } cases[] = {
      {"gzip, deflate, br", "gzip"},
      {"br;q=1.0, GZIP;q=0.8 , identity;q=0.1", "GZIP;q=0.8, identity;q=0.1"},
      {"x-gzip", "x-gzip"},
      {"br", "identity"},
      {"*", "identity"},
      {"", "identity"},
      {"gzipx, deflate", "identity"},
  };
  for (const auto& c : cases) EXPECT_EQ(narrow_accept_encoding(c.in), c.out) << c.in;
  const std::vector<Header> incoming{{"accept-encoding", "br"}, {"Accept", "*/*"}, {"Accept-Encoding", "gzip, br"}};
  // Both rules meet here: the later "gzip, br" replaces "br" in the first position, and what is
  // forwarded is its narrowed form.
  EXPECT_EQ(forwarded_headers(incoming), (std::vector<Header>{{"Accept-Encoding", "gzip"}, {"Accept", "*/*"}}));
}

TEST(Redirects, MethodRules) {
  // 301, 302 and 303 turn the method into GET, except that HEAD stays HEAD. 307 and 308 must keep
  // the method, so they are followed for GET, HEAD, OPTIONS and TRACE but not for POST or PATCH.
  // An empty optional means that the redirect is not followed.
  const struct {
    unsigned status;
    std::string_view method;
    std::optional<std::string> next;
  } cases[] = {
      {301, "POST", "GET"},    {302, "PUT", "GET"},      {303, "POST", "GET"},   {303, "DELETE", "GET"},
      {302, "GET", "GET"},     {301, "HEAD", "HEAD"},    {303, "OPTIONS", "GET"},
      {307, "GET", "GET"},     {308, "HEAD", "HEAD"},    {307, "OPTIONS", "OPTIONS"}, {308, "TRACE", "TRACE"},
      {307, "POST", std::nullopt}, {308, "PATCH", std::nullopt},
      {300, "GET", std::nullopt},  {304, "GET", std::nullopt}, {305, "GET", std::nullopt}, {200, "GET", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(redirect_method(c.status, c.method), c.next) << c.status << " " << c.method;
}

TEST(ContentType, TrimmedDefaultedOrReplaced) {
  EXPECT_EQ(relayed_content_type(" \ttext/html; charset=gbk \t"), "text/html; charset=gbk");
  EXPECT_EQ(relayed_content_type(std::nullopt), "application/json; charset=utf-8");
  EXPECT_EQ(relayed_content_type("   "), "application/json; charset=utf-8");
  // A line break inside the value could start a second header in the reply, so the whole value is
  // replaced by the default and not cut at the break.
  EXPECT_EQ(relayed_content_type("text/plain\r\nSet-Cookie: a=b"), "application/json; charset=utf-8");
  EXPECT_EQ(relayed_content_type(std::string_view("a\0b", 3)), "application/json; charset=utf-8");
}

TEST(Redaction, QueriesOfUrlsAndPathsRemoved) {
  // A query ends at a space, a quote or an angle bracket, so the text around the URL stays
  // readable. Question marks in ordinary prose are left alone.
  const struct {
    std::string_view in, out;
  } cases[] = {
      {"Failed to connect to http://h:1/api/x?sid=secret port 1", "Failed to connect to http://h:1/api/x port 1"},
      {"URL rejected: '/api/x?token=1&b=2' bad", "URL rejected: '/api/x' bad"},
      {"at <https://h/p?q=1>", "at <https://h/p>"},
      {"ends with http://h/p?q", "ends with http://h/p"},
      {"what? no url here?", "what? no url here?"},
      {"Could not resolve host: api.example", "Could not resolve host: api.example"},
  };
  for (const auto& c : cases) EXPECT_EQ(strip_queries(c.in), c.out);
}

TEST(Gzip, DecodesMembersAndRejectsDamage) {
  constexpr std::size_t roomy = 1024 * 1024;
  const std::string large(300 * 1024, 'q');
  EXPECT_EQ(gunzip(gzip(large), roomy).value(), large);
  EXPECT_EQ(gunzip(gzip("one,") + gzip("two"), roomy).value(), "one,two");
  const std::string whole = gzip("truncated body");
  // A gzip member ends with an 8-byte trailer holding checksum and length. Cutting 6 bytes leaves
  // the compressed data whole and damages just the trailer, so a decoder that stopped at the end
  // of the data would miss it.
  EXPECT_FALSE(gunzip(std::string_view(whole).substr(0, whole.size() - 6), roomy).has_value());
  EXPECT_FALSE(gunzip("not gzip at all", roomy).has_value());
}

TEST(Gzip, OutputCappedExactly) {
  const std::string large(300 * 1024, 'q');
  // The cap is inclusive: 307200 bytes pass with a cap of 307200 and fail with 307199.
  EXPECT_EQ(gunzip(gzip(large), large.size()).value(), large);
  const auto over = gunzip(gzip(large), large.size() - 1);
  ASSERT_FALSE(over.has_value());
  EXPECT_EQ(over.error(), "gzip body decodes to more than " + std::to_string(large.size() - 1) + " bytes");
  // The cap counts every member together.
  EXPECT_FALSE(gunzip(gzip(large) + gzip(large), 2 * large.size() - 1).has_value());
}

TEST(InternalAddress, LoopbackLinkLocalAndPrivateOnly) {
  const struct {
    const char* ip;
    bool internal;
  } cases[] = {
      {"127.0.0.1", true},       {"127.9.9.9", true},        {"0.0.0.0", true},         {"10.1.2.3", true},
      {"172.16.0.1", true},      {"172.31.255.255", true},   {"172.32.0.1", false},     {"172.15.255.255", false},
      {"192.168.1.1", true},     {"192.169.1.1", false},     {"169.254.169.254", true}, {"100.64.0.1", true},
      {"100.128.0.1", false},    {"8.8.8.8", false},         {"203.0.113.7", false},    {"::1", true},
      {"::", true},              {"fe80::1", true},          {"fd12:3456::1", true},    {"fc00::1", true},
      {"::ffff:10.0.0.1", true}, {"::ffff:8.8.8.8", false},  {"2001:db8::1", false},    {"2606:4700::1111", false},
      {"not an address", true},  {"", true},
  };
  for (const auto& c : cases) EXPECT_EQ(is_internal_address(c.ip), c.internal) << c.ip;
}

TEST(Admission, DotSegmentsAlsoEncodedInThePathOnly) {
  // A segment counts when it is exactly "." or ".." after one round of percent-decoding, so
  // "%252e", which decodes to "%2e", does not. Backslashes and encoded slashes also separate
  // segments. Incomplete escapes such as "%2" are accepted as plain text, and the query is not
  // looked at.
  const struct {
    const char* target;
    bool dots;
  } cases[] = {
      {"/api/../x", true},          {"/api/./x", true},          {"/api/x/..", true},         {"/api/%2e%2e/x", true},
      {"/api/%2E%2e/x", true},      {"/api/.%2E/x", true},       {"/api/%2e/x", true},        {"/api/..%2fx", true},
      {"/api/..%5cx", true},        {"/api\\..\\x", true},     {"/..", true},               {"/api/x?to=../y", false},
      {"/api/..x/y", false},        {"/api/x../y", false},       {"/api/...", false},         {"/api/%252e%252e/x", false},
      {"/api/a.b/c", false},        {"/api/%2", false},          {"/api/x%", false},          {"/api/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(has_dot_segments(c.target), c.dots) << c.target;
}

TEST(BuiltInRoots, WholeBundleEmbedded) {
  const std::string_view bundle = builtin_ca_bundle();
  EXPECT_TRUE(bundle.starts_with("-----BEGIN CERTIFICATE-----")) << bundle.substr(0, 40);
  EXPECT_TRUE(bundle.ends_with("-----END CERTIFICATE-----\n"));
  std::size_t certificates = 0;
  for (auto at = bundle.find("BEGIN CERTIFICATE"); at != std::string_view::npos; at = bundle.find("BEGIN CERTIFICATE", at + 1)) {
    ++certificates;
  }
  // The checks on both ends would still pass if the middle were lost, so the certificates are
  // counted as well.
  EXPECT_GT(certificates, 100u);
}

TEST(ProxyTarget, EnvironmentExactlyAsSetElseBuiltIn) {
  ::unsetenv("TVR_PROXY_TARGET");
  EXPECT_EQ(proxy_target(), config::backend_base);
  ::setenv("TVR_PROXY_TARGET", " http://127.0.0.1:9000/ ", 1);
  EXPECT_EQ(proxy_target(), " http://127.0.0.1:9000/ ");
  ::setenv("TVR_PROXY_TARGET", "", 1);
  // A variable set to the empty string differs from an unset one: the empty value is used as it
  // is, without falling back.
  EXPECT_EQ(proxy_target(), "");
  ::setenv("TVR_PROXY_TARGET", "http://\xe9\xa2\x98.example", 1);
  EXPECT_EQ(proxy_target(), "http://\xe9\xa2\x98.example");
  // None of these is valid UTF-8: a byte that never occurs in it, an overlong form, an encoded
  // surrogate, and a three-byte sequence that lacks its last byte. Each makes the built-in address
  // apply.
  for (const char* invalid : {"http://\xff", "http://\xc0\xaf", "http://\xed\xa0\x80", "http://\xe9\xa2"}) {
    ::setenv("TVR_PROXY_TARGET", invalid, 1);
    EXPECT_EQ(proxy_target(), config::backend_base) << invalid;
  }
  ::unsetenv("TVR_PROXY_TARGET");
}

}  // namespace
}  // namespace tvr::proxy
