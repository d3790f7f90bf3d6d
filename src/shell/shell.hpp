// Runs the main window on a platform: app scheme, bridge, window with its menu, zoom and
// remembered settings.
#pragma once

#include "app_context.hpp"
#include "shell/platform.hpp"

namespace tvr::shell {

// Serves the app scheme with `serve`. Returns when the event loop ends; the error says why
// the window could not be created.
std::expected<void, std::string> run_shell(const AppContext& app, Platform& platform, SchemeHandler serve);

}  // namespace tvr::shell
