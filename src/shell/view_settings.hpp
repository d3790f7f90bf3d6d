// What the shell remembers between runs: the page zoom and the web view's size.
#pragma once

#include <optional>

#include "shell/window_layout.hpp"

namespace tvr::shell {

struct ViewSettings {
  double zoom = 1.0;
  std::optional<Size> size;
  bool operator==(const ViewSettings&) const = default;
};

inline constexpr double min_zoom = 0.5;
inline constexpr double max_zoom = 2.0;

enum class ZoomChange { in, out, reset };

// The next zoom level: steps of 10 % between 50 % and 200 %. A level between two steps (an
// edited settings file) moves to the neighbouring step in the asked direction.
double changed_zoom(double current, ZoomChange change);

// Stored settings made safe to apply: zoom on a step within its range, size within the window's limits.
ViewSettings sanitized(const ViewSettings& stored, const config::WindowConfig& config);

}  // namespace tvr::shell
