// The desktop platform on GTK 3 and WebKitGTK: one application instance per identifier, one
// window with a menu bar above a web view.
#pragma once

#include <memory>
#include <string_view>

#include "shell/platform.hpp"

namespace tvr::shell::gtk {

std::unique_ptr<Platform> make_platform(std::string_view identifier, std::string_view product_name);

}  // namespace tvr::shell::gtk
