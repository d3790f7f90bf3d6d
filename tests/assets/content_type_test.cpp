/*
 * Pins down how a content type is chosen, in three tables of cases: from the leading bytes of a
 * body, from the extension of a path, and from both together. The first may find nothing, while
 * the second falls back to text/html, so the combined choice has an answer for each case here. A
 * new rule usually needs a row in the table of its own step and one in the combined table, where
 * the order of the steps shows.
 */
#include "tvr/assets/content_type.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tvr::assets {
namespace {

using namespace std::string_literals;

struct SniffCase {
  // Bodies with NUL bytes are written with the "s" suffix; a plain literal would be cut at the
  // first NUL when converted to a string.
  std::string body;
  std::optional<std::string_view> type;
};

// GoogleTest calls this to describe a case in its messages; it shows the expected type, as bodies
// may be binary.
void PrintTo(const SniffCase& c, std::ostream* out) { *out << c.type.value_or("nothing"); }

class Sniff : public testing::TestWithParam<SniffCase> {};

TEST_P(Sniff, RecognisesLeadingBytes) { EXPECT_EQ(sniff_content_type(GetParam().body), GetParam().type); }

// A signature must be complete: "\x89PNG" without the bytes after it gives nothing, and RIFF
// counts as an image only when WEBP follows the four size bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sniff,
    testing::Values(SniffCase{"\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, "image/png"},
                    SniffCase{"\xff\xd8\xff\xe0\0\x10JFIF"s, "image/jpeg"}, SniffCase{"GIF87a\x01\0"s, "image/gif"},
                    SniffCase{"GIF89a\x01\0"s, "image/gif"}, SniffCase{"RIFF\x24\0\0\0WEBPVP8 "s, "image/webp"},
                    SniffCase{"PK\x03\x04\x14\0"s, "application/zip"},
                    SniffCase{"<!DOCTYPE html>\n<html lang=\"zh-CN\">", "text/html"},
                    SniffCase{" \t\r\n<!doctype HTML>", "text/html"}, SniffCase{"<html lang=zh>", "text/html"},
                    SniffCase{"<b>bold</b>", "text/html"}, SniffCase{"<!-- note -->", "text/html"},
                    SniffCase{"<?xml version=\"1.0\"?><svg/>", "text/xml"},
                    // Tags must end at a space or ">"; text without a signature gives nothing.
                    SniffCase{"<br/>", std::nullopt}, SniffCase{"<pre>", std::nullopt}, SniffCase{"<p", std::nullopt},
                    SniffCase{"body{margin:0}", std::nullopt}, SniffCase{"import{a}from\"./a.js\";", std::nullopt},
                    SniffCase{"RIFF\x24\0\0\0WAVEfmt "s, std::nullopt}, SniffCase{"\x89PNG", std::nullopt},
                    SniffCase{"", std::nullopt}));

struct ExtensionCase {
  std::string path;
  // A view is enough here, since the expected types are literals that live as long as the program.
  std::string_view type;
};

void PrintTo(const ExtensionCase& c, std::ostream* out) { *out << c.path; }

class Extension : public testing::TestWithParam<ExtensionCase> {};

TEST_P(Extension, TypesByLastDotSegment) { EXPECT_EQ(content_type_by_extension(GetParam().path), GetParam().type); }

// Matching is case-sensitive, so "a.JS" gets the fallback. In "v1.2/readme" the text after the
// last dot is "2/readme", which is no known extension, so it falls back too.
INSTANTIATE_TEST_SUITE_P(
    Cases, Extension,
    testing::Values(ExtensionCase{"a.bin", "application/octet-stream"}, ExtensionCase{"a.css", "text/css"},
                    ExtensionCase{"a.less", "text/css"}, ExtensionCase{"a.sass", "text/css"},
                    ExtensionCase{"a.styl", "text/css"}, ExtensionCase{"a.csv", "text/csv"},
                    ExtensionCase{"a.html", "text/html"}, ExtensionCase{"a.ico", "image/vnd.microsoft.icon"},
                    ExtensionCase{"assets/index-abc.min.js", "text/javascript"}, ExtensionCase{"a.mjs", "text/javascript"},
                    ExtensionCase{"a.json", "application/json"}, ExtensionCase{"a.jsonld", "application/ld+json"},
                    ExtensionCase{"a.mp4", "video/mp4"}, ExtensionCase{"a.rtf", "application/rtf"},
                    ExtensionCase{"a.svg", "image/svg+xml"}, ExtensionCase{"a.txt", "text/plain"},
                    ExtensionCase{"a.JS", "text/html"}, ExtensionCase{"app.wxss", "text/html"},
                    ExtensionCase{"a.png", "text/html"}, ExtensionCase{"pages/home/index", "text/html"},
                    ExtensionCase{"v1.2/readme", "text/html"}, ExtensionCase{"archive.", "text/html"}));

struct ChoiceCase {
  std::string path;
  std::string body;
  std::string_view type;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.path << " -> " << c.type; }

class Choice : public testing::TestWithParam<ChoiceCase> {};

// The path is asked first, but only for .svg; then the body's signature decides, and the extension
// counts only when the body has none.
TEST_P(Choice, NameSvgThenSignatureThenExtension) {
  EXPECT_EQ(content_type_for(GetParam().path, GetParam().body), GetParam().type);
}

// A PNG body shows the order: under "icon.svg" it stays image/svg+xml, under "logo.js" it becomes
// image/png. For app.css, an HTML body gives text/html, while plain CSS has no signature and
// leaves the choice to the extension.
INSTANTIATE_TEST_SUITE_P(Cases, Choice,
                         testing::Values(ChoiceCase{"static/missing.svg", "<!DOCTYPE html>", "image/svg+xml"},
                                         ChoiceCase{"static/icon.svg", "\x89PNG\r\n\x1a\n", "image/svg+xml"},
                                         ChoiceCase{"static/logo.js", "\x89PNG\r\n\x1a\n", "image/png"},
                                         ChoiceCase{"assets/app.css", "<!DOCTYPE html>", "text/html"},
                                         ChoiceCase{"assets/app.css", "body{margin:0}", "text/css"},
                                         ChoiceCase{"static/app.wxss", "page{margin:0}", "text/html"},
                                         ChoiceCase{"notes.txt", "plain words", "text/plain"}));

}  // namespace
}  // namespace tvr::assets
