#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tvr::assets {

// One stored file: its key and where its Brotli stream lies in the blob.
struct AssetEntry {
  std::string_view key;
  std::uint64_t offset;
  std::uint64_t length;
};

// A read-only view of packed assets: entries sorted by key (byte order) over
// one blob of concatenated Brotli streams. Owns nothing, caches nothing.
class AssetTable {
 public:
  constexpr AssetTable(std::span<const AssetEntry> sorted_entries, std::string_view blob)
      : entries_(sorted_entries), blob_(blob) {}

  // The decompressed file, or nothing when the key is absent or its stream is
  // out of the blob's bounds or does not decompress.
  std::optional<std::string> lookup(std::string_view key) const;

  std::span<const AssetEntry> entries() const { return entries_; }
  std::string_view blob() const { return blob_; }

 private:
  std::span<const AssetEntry> entries_;
  std::string_view blob_;
};

}  // namespace tvr::assets
