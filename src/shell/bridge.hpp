// Page-side bridge objects and the script message handler that answers the native commands.
#pragma once

#include <webkit2/webkit2.h>

#include <string_view>

#include "commands.hpp"

namespace tvr::shell {

// Injects the bridge into top-level documents and answers their commands. Only the app's own
// top-level document carries the per-run token, so frames or pages of any other origin are
// refused even though they can reach the message handler.
void install_bridge(WebKitUserContentManager* content, WebKitWebView* view, std::string_view response_key,
                    commands::Opener opener);

}  // namespace tvr::shell
