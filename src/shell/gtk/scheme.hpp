// The app scheme: every request of the web view on it is replied to by the handler.
#pragma once

#include <webkit2/webkit2.h>

#include "shell/platform.hpp"

namespace tvr::shell::gtk {

void register_app_scheme(WebKitWebContext* context, std::string_view scheme, SchemeHandler handler);

}  // namespace tvr::shell::gtk
