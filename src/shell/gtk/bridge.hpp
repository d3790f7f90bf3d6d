// The web view's script message channel: carries page calls to the handler and its replies back.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "shell/platform.hpp"

namespace tvr::shell::gtk {

// `document_url` names the address of the sending view's top-level document.
void install_bridge(WebKitUserContentManager* content, std::string_view handler_name, const std::string& script,
                    MessageHandler handler, std::function<std::string()> document_url);

}  // namespace tvr::shell::gtk
