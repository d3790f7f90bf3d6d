#pragma once

#include "asset_pack.hpp"

#include <filesystem>
#include <string>

namespace tvr::tools {

// The symbol under which the blob lands in the executable's read-only data.
inline constexpr std::string_view blob_symbol = "tvr_assets_blob";

// C++ source defining tvr::assets::embedded_assets() over the pack's sorted index.
std::string index_source(const AssetPack& pack);

// Assembly that includes the blob file byte for byte, so that no multi-megabyte
// array literal ever goes through the C++ compiler.
std::string incbin_assembly(const std::filesystem::path& blob_file);

}  // namespace tvr::tools
