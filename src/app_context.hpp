// The read-only application context the shell is built from.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "app_config.hpp"

namespace tvr {

struct AppContext {
  std::string_view product_name;
  std::string_view version;
  std::string_view identifier;
  std::string_view entry_url;
  std::string_view response_key;
  std::span<const config::WindowConfig> windows;
};

// Builds the context on a thread with an 8 MiB stack and waits for it; the error text is
// ready to print.
std::expected<AppContext, std::string> build_app_context_on_large_stack();

}  // namespace tvr
