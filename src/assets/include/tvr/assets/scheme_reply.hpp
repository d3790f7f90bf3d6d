#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tvr::assets {

// Finds an asset by key; nothing when it is absent or unreadable.
using LookupFn = std::function<std::optional<std::string>(std::string_view key)>;

struct SchemeReply {
  int status;
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// Replies to one app scheme request from the assets that `lookup` finds. Keeps no
// state, so it can serve any number of requests in any order.
SchemeReply reply_to_scheme_request(std::string_view url, const LookupFn& lookup);

}  // namespace tvr::assets
