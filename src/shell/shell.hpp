// Runs the main window on a platform: app scheme, bridge, window with its menu, zoom and
// remembered settings.
#pragma once

#include "app_context.hpp"
#include "shell/platform.hpp"

namespace tvr::shell {

// What this run adds to the application context.
struct RunState {
  bool proxy_listening;
  std::string backend_base;  // the proxy's upstream base, as the start-up line shows it
};

// Serves the app scheme with `serve`. Returns when the event loop ends; the error says why
// the window could not be created.
std::expected<void, std::string> run_shell(const AppContext& app, Platform& platform, SchemeHandler serve, const RunState& run);

}  // namespace tvr::shell
