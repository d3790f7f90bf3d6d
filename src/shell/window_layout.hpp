// The main window's sizes: the configured ones, and a remembered size held within them.
#pragma once

#include <optional>

#include "app_config.hpp"

namespace tvr::shell {

struct Size {
  int width;
  int height;
  bool operator==(const Size&) const = default;
};

struct WindowLimits {
  Size min;
  Size max;
};

WindowLimits window_limits(const config::WindowConfig& config);

// The size to open with: the remembered one pulled within the limits, else the configured one.
Size initial_size(const config::WindowConfig& config, std::optional<Size> remembered);

}  // namespace tvr::shell
