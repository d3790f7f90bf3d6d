// Built once against the web client's store and once against a store packed
// from a fixture tree with awkward names: the generated index and the included
// blob must give back every file of the tree they were made from.
#include "tvr/assets/embedded_assets.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace tvr::assets {
namespace {

namespace fs = std::filesystem;

const fs::path source_root = TVR_STORE_SOURCE_DIR;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EmbeddedStore, HoldsEveryFileOfItsSourceTreeByteForByte) {
  std::vector<std::string> expected_keys;
  for (const auto& entry : fs::recursive_directory_iterator(source_root)) {
    if (!entry.is_regular_file()) continue;
    const std::string key = "/" + entry.path().lexically_relative(source_root).generic_string();
    expected_keys.push_back(key);
    // Compared as a flag: a mismatch of whole bundles would flood the log.
    const std::optional<std::string> stored = lookup(key);
    const std::string on_disk = read_file(entry.path());
    EXPECT_TRUE(stored == on_disk) << key << ": " << (stored ? std::to_string(stored->size()) : "no") << " bytes stored, "
                                   << on_disk.size() << " on disk";
  }
  std::ranges::sort(expected_keys);

  std::vector<std::string> stored_keys;
  for (const AssetEntry& entry : embedded_assets().entries()) stored_keys.emplace_back(entry.key);
  EXPECT_EQ(stored_keys, expected_keys);
}

TEST(EmbeddedStore, ServesTheEntryPageAtTheRoot) {
  const SchemeReply reply = reply_to_scheme_request("tvr://localhost/");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.content_type, "text/html");
  EXPECT_TRUE(reply.body == read_file(source_root / "index.html"));
}

}  // namespace
}  // namespace tvr::assets
