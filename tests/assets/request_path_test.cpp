/*
 * Checks the two steps from a requested URL to the keys looked up in the asset store. The first
 * turns a URL into a relative path, with query, fragment and percent-encoding resolved, and
 * answers index.html for an empty path or a foreign address. The second turns that path into an
 * ordered list of keys, each with a leading slash.
 */
#include "tvr/assets/request_path.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tvr::assets {
namespace {

struct PathCase {
  std::string url;
  std::string path;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.url; }

class RequestPath : public testing::TestWithParam<PathCase> {};

// Compares exact bytes, so a path that is merely equivalent does not pass.
TEST_P(RequestPath, MapsUrlToAssetPath) { EXPECT_EQ(request_path(GetParam().url), GetParam().path); }

// The path ends at the first "?" or "#", whichever comes first. One leading slash is dropped, so
// "//twice" keeps its second. Decoding runs once and leaves malformed escapes alone: "100%25%zz%4"
// becomes "100%%zz%4".
INSTANTIATE_TEST_SUITE_P(
    Cases, RequestPath,
    testing::Values(
        PathCase{"tvr://localhost", "index.html"}, PathCase{"tvr://localhost/", "index.html"},
        PathCase{"tvr://localhost?lang=zh", "index.html"}, PathCase{"tvr://localhost/#/pages/home/index", "index.html"},
        PathCase{"tvr://localhost/index.html", "index.html"},
        PathCase{"tvr://localhost/assets/index-abc.js?v=3#/pages/home/index", "assets/index-abc.js"},
        PathCase{"tvr://localhost/assets/x.js#frag?not-a-query", "assets/x.js"},
        PathCase{"tvr://localhost/pages/home/index/", "pages/home/index"},
        PathCase{"tvr://localhost//twice", "/twice"},
        PathCase{"tvr://localhost/static/my%20logo.png", "static/my logo.png"},
        PathCase{"tvr://localhost/%E4%BD%A0%e5%a5%bd.png", "\u4f60\u597d.png"},
        // A truncated sequence is one ill-formed subpart, a stray byte another.
        PathCase{"tvr://localhost/%E4%BDx%FF", "\ufffdx\ufffd"},
        PathCase{"tvr://localhost/%C0%AF", "\ufffd\ufffd"},
        PathCase{"tvr://localhost/100%25%zz%4", "100%%zz%4"},
        // The trailing "/" goes before decoding, so an encoded one stays.
        PathCase{"tvr://localhost/dir%2F", "dir/"},
        PathCase{"tvr://example/assets/x.js", "index.html"}, PathCase{"tvr://localhost.example/x.js", "index.html"},
        PathCase{"tvr://localhost:8080/x.js", "index.html"}, PathCase{"https://localhost/x.js", "index.html"},
        PathCase{"", "index.html"}));

// The order matters as much as the keys: an exact file must win over a page form, and the entry
// page may answer only when the other three are absent.
TEST(CandidateKeys, TryThePathThenPageFormsThenTheEntryPage) {
  EXPECT_EQ(candidate_keys("pages/home/index"),
            (std::array<std::string, 4>{"/pages/home/index", "/pages/home/index.html", "/pages/home/index/index.html",
                                        "/index.html"}));
}

}  // namespace
}  // namespace tvr::assets
