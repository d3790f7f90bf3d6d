/*
 * Finds a key by binary search over the sorted entries and decompresses its slice of the blob
 * afresh on each call.
 */
#include "tvr/assets/asset_table.hpp"

#include "tvr/assets/brotli_stream.hpp"

#include <algorithm>

namespace tvr::assets {

std::optional<std::string> AssetTable::lookup(std::string_view key) const {
  const auto entry = std::ranges::lower_bound(entries_, key, {}, &AssetEntry::key);
  if (entry == entries_.end() || entry->key != key) return std::nullopt;
  // Subtracting avoids the wrap-around that offset + length could cause: in a blob of 100 bytes,
  // offset 90 allows a length of at most 10.
  if (entry->offset > blob_.size() || entry->length > blob_.size() - entry->offset) return std::nullopt;
  return brotli_decompress(blob_.substr(entry->offset, entry->length));
}

}  // namespace tvr::assets
