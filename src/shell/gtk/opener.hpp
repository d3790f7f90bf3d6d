// Opens an address in the user's default browser through the system opener.
#pragma once

#include <expected>
#include <string>

namespace tvr::shell::gtk {

// Starts the opener with the address as its only argument, never through a command
// interpreter. The child is reaped by GLib, so no zombie is left behind.
std::expected<void, std::string> open_with_system_opener(const std::string& url);

}  // namespace tvr::shell::gtk
