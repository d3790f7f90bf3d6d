/*
 * Follows a scheme request from its URL to the finished answer, with a map in memory in place of
 * the real store. The URL yields candidate keys, the store is asked for them in turn, and the
 * first file found becomes the body, with a type chosen from path and content. Unknown paths end
 * at the entry page with status 200, and only a store without that page gives 500. The store also
 * records each key asked for, so tests can check the order of lookups and where they stop.
 */
#include "tvr/assets/scheme_answer.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tvr::assets {
namespace {

using namespace std::string_literals;

const std::string entry_page = "<!DOCTYPE html><html lang=\"zh-CN\"><body><div id=\"app\"></div></body></html>";
// The 0xff near the end is not valid UTF-8, so treating this body as text would change it and fail
// the comparison.
const std::string png = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\x00"s;

// A small store, plus a record of the keys asked for.
struct FixtureStore {
  // The transparent comparator lets find() take a string_view without building a string for each
  // lookup.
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

  // The returned function holds a pointer to this store, so the store must stay alive and in place
  // while it is used.
  LookupFn lookup() {
    return [this](std::string_view key) -> std::optional<std::string> {
      // Recorded before the search, so that misses are listed as well as hits.
      asked.emplace_back(key);
      const auto file = files.find(key);
      if (file == files.end()) return std::nullopt;
      return file->second;
    };
  }
};

struct AnswerCase {
  std::string url;
  std::string content_type;
  std::string body;
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.url; }

class SchemeRequest : public testing::TestWithParam<AnswerCase> {};

// The status is 200 even when the entry page stands in for a missing file, and the allowed origin
// is the single header in every case.
TEST_P(SchemeRequest, AnswersWithFileOrEntryPage) {
  FixtureStore store;
  const SchemeAnswer answer = answer_scheme_request(GetParam().url, store.lookup());
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.content_type, GetParam().content_type);
  EXPECT_EQ(answer.body, GetParam().body);
  EXPECT_EQ(answer.headers, (decltype(answer.headers){{"Access-Control-Allow-Origin", "tvr://localhost"}}));
}

// Two missing files show how type and body can part: "missing.svg" keeps image/svg+xml although
// the body is the entry page, while "missing.js" takes text/html from that body.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchemeRequest,
    testing::Values(
        AnswerCase{"tvr://localhost", "text/html", entry_page},
        AnswerCase{"tvr://localhost/", "text/html", entry_page},
        AnswerCase{"tvr://localhost/assets/index-abc.js?v=3#/pages/home/index", "text/javascript",
                   "import{a}from\"./late-def.js\";"},
        AnswerCase{"tvr://localhost/pages/home/index", "text/html", entry_page},
        AnswerCase{"tvr://localhost/static/logo.png", "image/png", png},
        AnswerCase{"tvr://localhost/static/app.wxss", "text/html", "page{margin:0}"},
        AnswerCase{"tvr://localhost/static/my%20logo.css", "text/css", ".logo{width:1px}"},
        AnswerCase{"tvr://example/assets/index-abc.js", "text/html", entry_page},
        AnswerCase{"tvr://localhost/pages/about", "text/html", "<p>about</p>"},
        AnswerCase{"tvr://localhost/docs/", "text/html", "<!DOCTYPE html><title>docs</title>"},
        AnswerCase{"tvr://localhost/static/missing.svg", "image/svg+xml", entry_page},
        AnswerCase{"tvr://localhost/assets/missing.js", "text/html", entry_page},
        // Only pages are taken as text; the PNG above keeps its raw bytes.
        AnswerCase{"tvr://localhost/broken.html", "text/html", "<p>\ufffd\ufffd</p>"}));

// The path itself misses and its ".html" form hits, so neither "/pages/about/index.html" nor the
// entry page may be asked for.
TEST(SchemeRequestLookup, StopsAtTheFirstCandidateFound) {
  FixtureStore store;
  answer_scheme_request("tvr://localhost/pages/about", store.lookup());
  EXPECT_EQ(store.asked, (std::vector<std::string>{"/pages/about", "/pages/about.html"}));
}

TEST(SchemeRequestLookup, AnswersServerErrorWhenEvenTheEntryPageIsMissing) {
  FixtureStore store;
  // Without this key the last candidate misses too, which is the one way to reach the error
  // answer.
  store.files.erase("/index.html");
  const SchemeAnswer answer = answer_scheme_request("tvr://localhost/pages/home/index", store.lookup());
  EXPECT_EQ(answer.status, 500);
  EXPECT_EQ(answer.content_type, "text/plain");
  EXPECT_FALSE(answer.body.empty());
  EXPECT_EQ(store.asked, (std::vector<std::string>{"/pages/home/index", "/pages/home/index.html",
                                                   "/pages/home/index/index.html", "/index.html"}));
}

}  // namespace
}  // namespace tvr::assets
