/*
 * Takes scheme requests through the whole path from URL to reply, using a small map as the asset
 * store. Candidate keys derived from the URL are tried in order, and the first one present
 * supplies the body; the type then depends on the requested path and on that body. A path that
 * matches nothing still gets the entry page and status 200, so that routes inside the app load.
 * The list of keys asked for shows that the search stops at a hit and covers all candidates before
 * failing.
 */
#include "tvr/assets/scheme_reply.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tvr::assets {
namespace {

using namespace std::string_literals;

const std::string entry_page = "<!DOCTYPE html><html lang=\"zh-CN\"><body><div id=\"app\"></div></body></html>";
// The "s" suffix keeps the embedded NULs, and the 0xff byte would be replaced if this body were
// passed through the UTF-8 repair.
const std::string png = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\x00"s;

// A small store, plus a record of the keys asked for.
struct FixtureStore {
  // With std::less<> the map can be searched by string_view directly.
  std::map<std::string, std::string, std::less<>> files{
      {"/index.html", entry_page},
      {"/assets/index-abc.js", "import{a}from\"./late-def.js\";"},
      {"/static/logo.png", png},
      {"/static/app.wxss", "page{margin:0}"},
      {"/static/my logo.css", ".logo{width:1px}"},
      {"/pages/about.html", "<p>about</p>"},
      {"/docs/index.html", "<!DOCTYPE html><title>docs</title>"},
      {"/broken.html", "<p>\xff\xfe</p>"},
  };
  std::vector<std::string> asked;

  // The lambda captures this, so it must not outlive the store, and the keys it records land in
  // this very object.
  LookupFn lookup() {
    return [this](std::string_view key) -> std::optional<std::string> {
      // Noted before the outcome is known, so the list holds failed lookups too.
      asked.emplace_back(key);
      const auto file = files.find(key);
      if (file == files.end()) return std::nullopt;
      return file->second;
    };
  }
};

struct ReplyCase {
  std::string url;
  std::string content_type;
  std::string body;
};

void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.url; }

class SchemeRequest : public testing::TestWithParam<ReplyCase> {};

// Each case gets a fresh store. The header list is compared as a whole, so an added header fails
// here as well.
TEST_P(SchemeRequest, RepliesWithFileOrEntryPage) {
  FixtureStore store;
  const SchemeReply reply = reply_to_scheme_request(GetParam().url, store.lookup());
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.content_type, GetParam().content_type);
  EXPECT_EQ(reply.body, GetParam().body);
  EXPECT_EQ(reply.headers, (decltype(reply.headers){{"Access-Control-Allow-Origin", "tvr://localhost"}}));
}

// The type follows the requested path, not the key that matched: "missing.svg" stays image/svg+xml
// over an HTML body. For "missing.js" the body's DOCTYPE wins over the extension and gives
// text/html.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchemeRequest,
    testing::Values(
        ReplyCase{"tvr://localhost", "text/html", entry_page},
        ReplyCase{"tvr://localhost/", "text/html", entry_page},
        ReplyCase{"tvr://localhost/assets/index-abc.js?v=3#/pages/home/index", "text/javascript",
                   "import{a}from\"./late-def.js\";"},
        ReplyCase{"tvr://localhost/pages/home/index", "text/html", entry_page},
        ReplyCase{"tvr://localhost/static/logo.png", "image/png", png},
        ReplyCase{"tvr://localhost/static/app.wxss", "text/html", "page{margin:0}"},
        ReplyCase{"tvr://localhost/static/my%20logo.css", "text/css", ".logo{width:1px}"},
        ReplyCase{"tvr://example/assets/index-abc.js", "text/html", entry_page},
        ReplyCase{"tvr://localhost/pages/about", "text/html", "<p>about</p>"},
        ReplyCase{"tvr://localhost/docs/", "text/html", "<!DOCTYPE html><title>docs</title>"},
        ReplyCase{"tvr://localhost/static/missing.svg", "image/svg+xml", entry_page},
        ReplyCase{"tvr://localhost/assets/missing.js", "text/html", entry_page},
        // Only pages are taken as text; the PNG above keeps its raw bytes.
        ReplyCase{"tvr://localhost/broken.html", "text/html", "<p>\ufffd\ufffd</p>"}));

// The second candidate is the hit here, so exactly two keys are recorded: one miss and one hit.
TEST(SchemeRequestLookup, StopsAtTheFirstCandidateFound) {
  FixtureStore store;
  reply_to_scheme_request("tvr://localhost/pages/about", store.lookup());
  EXPECT_EQ(store.asked, (std::vector<std::string>{"/pages/about", "/pages/about.html"}));
}

TEST(SchemeRequestLookup, RepliesServerErrorWhenEvenTheEntryPageIsMissing) {
  FixtureStore store;
  // The entry page is the last candidate for any path, so it has to go before a request can run
  // out of keys.
  store.files.erase("/index.html");
  const SchemeReply reply = reply_to_scheme_request("tvr://localhost/pages/home/index", store.lookup());
  EXPECT_EQ(reply.status, 500);
  EXPECT_EQ(reply.content_type, "text/plain");
  EXPECT_FALSE(reply.body.empty());
  // All four candidates must have been tried, in order, before the error is given.
  EXPECT_EQ(store.asked, (std::vector<std::string>{"/pages/home/index", "/pages/home/index.html",
                                                   "/pages/home/index/index.html", "/index.html"}));
}

}  // namespace
}  // namespace tvr::assets
