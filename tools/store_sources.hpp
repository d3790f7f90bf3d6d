#pragma once

#include "asset_pack.hpp"

#include <filesystem>
#include <string>

namespace tvr::tools {

// The labels around the blob in the executable's read-only data.
inline constexpr std::string_view blob_symbol = "tvr_assets_blob";
inline constexpr std::string_view blob_end_symbol = "tvr_assets_blob_end";

// C++ source defining tvr::assets::embedded_assets() over the pack's sorted index.
std::string index_source(const AssetPack& pack);

}  // namespace tvr::tools
