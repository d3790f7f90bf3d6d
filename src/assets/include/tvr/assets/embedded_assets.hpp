#pragma once

#include "tvr/assets/asset_table.hpp"
#include "tvr/assets/scheme_reply.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace tvr::assets {

// The web client compiled into the executable. Constant-initialised: touching
// it costs no start-up time and no heap.
const AssetTable& embedded_assets();

// The embedded file for an asset key such as "/index.html", decompressed.
std::optional<std::string> lookup(std::string_view key);

// Replies to one app scheme request from the embedded web client.
SchemeReply reply_to_scheme_request(std::string_view url);

}  // namespace tvr::assets
