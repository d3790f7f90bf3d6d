// The view settings as a small key file under the user's configuration folder.
#pragma once

#include <optional>
#include <string>

#include "shell/view_settings.hpp"

namespace tvr::shell::gtk {

// Nothing when the file is missing; a damaged file is ignored with one line on standard error.
std::optional<ViewSettings> load_settings_file(const std::string& path);

// Replaces the file atomically, so that a crash leaves the old or the new file, never a torn one.
void save_settings_file(const std::string& path, const ViewSettings& settings);

}  // namespace tvr::shell::gtk
