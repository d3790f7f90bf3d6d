#include "shell/view_settings.hpp"

#include <algorithm>
#include <cmath>

namespace tvr::shell {
namespace {

// Zoom levels are handled as whole tenths, so that repeated steps never drift.
constexpr int min_tenths = int(min_zoom * 10);
constexpr int max_tenths = int(max_zoom * 10);

double from_tenths(int tenths) { return tenths / 10.0; }

}  // namespace

double changed_zoom(double current, ZoomChange change) {
  const double tenths = std::clamp(current, min_zoom, max_zoom) * 10.0;
  // A hair of tolerance, so that 1.1 read back from text counts as the step 11.
  switch (change) {
    case ZoomChange::in:
      return from_tenths(std::min(max_tenths, int(std::floor(tenths + 1e-6)) + 1));
    case ZoomChange::out:
      return from_tenths(std::max(min_tenths, int(std::ceil(tenths - 1e-6)) - 1));
    case ZoomChange::reset:
      break;
  }
  return 1.0;
}

ViewSettings sanitized(const ViewSettings& stored, const config::WindowConfig& config) {
  const double zoom = std::isfinite(stored.zoom) ? std::clamp(stored.zoom, min_zoom, max_zoom) : 1.0;
  return {from_tenths(int(std::lround(zoom * 10.0))), stored.size ? std::optional(initial_size(config, stored.size)) : std::nullopt};
}

}  // namespace tvr::shell
