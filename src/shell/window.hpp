// The main window: menu bar above a web view that loads the client from the app scheme.
#pragma once

#include <expected>
#include <string>

#include "app_context.hpp"

namespace tvr::shell {

// Initialises the toolkit, opens the main window and runs the event loop until the user
// quits. The error describes why the window could not be created.
std::expected<void, std::string> run_main_window(const AppContext& app);

}  // namespace tvr::shell
