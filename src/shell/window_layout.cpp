/*
 * Turns the configured window sizes into limits and an opening size.
 */
#include "shell/window_layout.hpp"

#include <algorithm>

namespace tvr::shell {

WindowLimits window_limits(const config::WindowConfig& config) {
  return {{config.min_width, config.min_height}, {config.max_width, config.max_height}};
}

Size initial_size(const config::WindowConfig& config, std::optional<Size> remembered) {
  if (!remembered) return {config.width, config.height};
  const WindowLimits limits = window_limits(config);
  // With widths limited to 400 through 1200, a remembered 1500 opens at 1200. std::clamp requires
  // each minimum to be no larger than its maximum.
  return {std::clamp(remembered->width, limits.min.width, limits.max.width),
          std::clamp(remembered->height, limits.min.height, limits.max.height)};
}

}  // namespace tvr::shell
