#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tvr::tools {

// One file of the pack: its asset key and where its Brotli stream lies in the blob.
struct PackedFile {
  std::string key;
  std::uint64_t offset;
  std::uint64_t length;
};

// Files sorted by key (byte order), their streams concatenated in that order.
struct AssetPack {
  std::vector<PackedFile> files;
  std::string blob;
};

// One self-contained Brotli stream holding content, as small as it pays to make it.
std::string compress_asset(std::string_view content);

// Packs every regular file below root, each compressed on its own, under its
// path relative to root with a leading "/" and "/" separators.
// Throws std::runtime_error when root or a file under it cannot be read.
AssetPack pack_directory(const std::filesystem::path& root);

}  // namespace tvr::tools
