/*
 * Checks that assets come back unchanged from compression and decompression, and that the table
 * over a blob of such streams answers a key with its decompressed bytes or with nothing. The table
 * tests build a small blob in memory: streams are appended one after another, each with its offset
 * and length, and the table is made once the last one is in. Damaged streams, and entries that
 * point outside the blob, must end as an empty optional.
 */
#include "asset_pack.hpp"
#include "tvr/assets/asset_table.hpp"
#include "tvr/assets/brotli_stream.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tvr::assets {
namespace {

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
std::string random_bytes(std::size_t size) {
  std::mt19937 generator(7);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator());
  return bytes;
}

std::string repeated_text(std::size_t size) {
  std::string text;
  while (text.size() < size) text += "export const page = { title: \"" + std::to_string(text.size()) + "\" };\n";
  return text;
}

// Streams for a few keys, concatenated as the generator does.
struct Blob {
  std::vector<std::string> keys;
  std::vector<AssetEntry> entries;
  std::string bytes;

  // The offset is taken before the stream is appended, so it is where this stream begins.
  void add(std::string key, const std::string& stream) {
    keys.push_back(std::move(key));
    entries.push_back({{}, bytes.size(), stream.size()});
    bytes += stream;
  }
  AssetTable table() {
    // Keys are filled in after the last add, because a growing vector moves its strings and would
    // leave references to them dangling.
    for (std::size_t i = 0; i < keys.size(); ++i) entries[i].key = keys[i];
    return AssetTable(entries, bytes);
  }
};

TEST(BrotliStream, DecompressesBeyondTheCompressedSizeAndKeepsBinaryBytes) {
  for (const std::string& content : {repeated_text(3'000'000), random_bytes(70'000), std::string()}) {
    EXPECT_EQ(brotli_decompress(tools::compress_asset(content)), content);
  }
}

TEST(BrotliStream, RejectsDamagedStreams) {
  const std::string stream = tools::compress_asset(repeated_text(50'000));
  std::string flipped = stream;
  flipped[flipped.size() / 2] = static_cast<char>(~flipped[flipped.size() / 2]);
  for (const std::string& damaged :
       {stream.substr(0, stream.size() - 1), stream + "x", flipped, random_bytes(64), std::string()}) {
    EXPECT_EQ(brotli_decompress(damaged), std::nullopt);
  }
}

TEST(AssetTable, FindsExactKeysOnly) {
  Blob blob;
  blob.add("/assets/a.js", tools::compress_asset("a();"));
  blob.add("/assets/ab.js", tools::compress_asset("ab();"));
  blob.add("/index.html", tools::compress_asset("<!DOCTYPE html>"));
  const AssetTable table = blob.table();

  EXPECT_EQ(table.lookup("/assets/a.js"), "a();");
  EXPECT_EQ(table.lookup("/assets/ab.js"), "ab();");
  EXPECT_EQ(table.lookup("/index.html"), "<!DOCTYPE html>");
  // The absent keys include prefixes, another case, a missing leading slash and one sorting after
  // the last entry.
  for (const char* absent : {"/assets/a", "/assets/abc.js", "/INDEX.html", "index.html", "/", "", "/zzz"}) {
    EXPECT_EQ(table.lookup(absent), std::nullopt) << absent;
  }
}

TEST(AssetTable, GivesNothingForUnreadableStreams) {
  Blob blob;
  blob.add("/corrupt.js", random_bytes(40));
  blob.add("/good.js", tools::compress_asset("good();"));
  AssetTable table = blob.table();
  // The table views the entries, so damaging them here damages its index.
  blob.entries[1].length += 1;  // runs past the end of the blob
  EXPECT_EQ(table.lookup("/corrupt.js"), std::nullopt);
  EXPECT_EQ(table.lookup("/good.js"), std::nullopt);
  // Offset plus length now wraps round to a small number inside the blob, so a check that merely
  // adds the two would accept it.
  blob.entries[1].offset = UINT64_MAX;
  EXPECT_EQ(table.lookup("/good.js"), std::nullopt);
}

}  // namespace
}  // namespace tvr::assets
