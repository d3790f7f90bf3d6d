/*
 * Checks pack_directory against real files in a temporary folder. The fixture records what it
 * writes, so a test can pack the folder, inspect keys and offsets, and then read each file back
 * through an AssetTable and compare it with the record. A missing root must throw.
 */
#include "asset_pack.hpp"
#include "tvr/assets/asset_table.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace tvr::tools {
namespace {

namespace fs = std::filesystem;

class PackDirectory : public testing::Test {
 protected:
  void SetUp() override {
    // The random suffix keeps test runs at the same time out of each other's folders.
    root_ = fs::temp_directory_path() / ("tvr-pack-" + std::to_string(std::random_device{}()));
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Use this for every file the pack should contain: one created another way is missing from
  // files_ and is not compared.
  void write(const std::string& relative, const std::string& content) {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    files_[relative] = content;
  }

  fs::path root_;
  std::map<std::string, std::string> files_;
};

TEST_F(PackDirectory, PacksEveryFileUnderItsKeyAndReadsItBack) {
  // A fixed seed gives the same image bytes on each run, so a failure can be repeated.
  std::mt19937 generator(3);
  std::string image(120'000, '\0');
  for (char& byte : image) byte = static_cast<char>(generator());
  std::string script;
  while (script.size() < 200'000) script += "function f" + std::to_string(script.size()) + "(){return 1}\n";

  write("index.html", "<!DOCTYPE html><div id=\"app\"></div>");
  write("assets/index-abc.js", script);
  write("static/logo.png", image);
  write("static/my logo.png", "spaced");
  write("static/\u56fe\u6807.webp", "unicode");
  write("static/empty.txt", "");
  // A folder without files must add no key to the expected list below.
  fs::create_directories(root_ / "static/empty-folder");

  const AssetPack pack = pack_directory(root_);

  std::vector<std::string> keys;
  std::uint64_t next_offset = 0;
  for (const PackedFile& file : pack.files) {
    keys.push_back(file.key);
    // Files must lie back to back: each offset equals the sum of the lengths before it, and the
    // final sum equals the blob's size.
    EXPECT_EQ(file.offset, next_offset) << file.key;
    next_offset += file.length;
  }
  EXPECT_EQ(next_offset, pack.blob.size());
  // Keys are expected in byte order, which puts the non-ASCII name last.
  EXPECT_EQ(keys, (std::vector<std::string>{"/assets/index-abc.js", "/index.html", "/static/empty.txt",
                                            "/static/logo.png", "/static/my logo.png", "/static/\u56fe\u6807.webp"}));

  std::vector<assets::AssetEntry> entries;
  for (const PackedFile& file : pack.files) entries.push_back({file.key, file.offset, file.length});
  const assets::AssetTable table(entries, pack.blob);
  for (const auto& [relative, content] : files_) EXPECT_EQ(table.lookup("/" + relative), content) << relative;
}

TEST_F(PackDirectory, RefusesAMissingRoot) {
  // The fixture creates root_ but no "dist" inside it, so the path does not exist.
  EXPECT_THROW(pack_directory(root_ / "dist"), std::runtime_error);
}

}  // namespace
}  // namespace tvr::tools
