/*
 * Stores the zoom and an optional window size in a GLib key file. Loading gives either a complete
 * set of settings or nothing, so a caller never sees half-read values. Saving creates the folder
 * when needed and reports a failure on standard error without returning it.
 */
#include "shell/gtk/settings_file.hpp"

#include <glib.h>
#include <glib/gstdio.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace tvr::shell::gtk {
namespace {

constexpr const char* view_group = "view";
constexpr const char* window_group = "window";
constexpr const char* zoom_key = "zoom_percent";

using KeyFile = std::unique_ptr<GKeyFile, decltype(&g_key_file_free)>;

KeyFile new_key_file() { return {g_key_file_new(), g_key_file_free}; }

// Takes ownership of the error and frees it, so callers must not touch it afterwards.
void report_damaged(const std::string& path, GError* error) {
  std::fprintf(stderr, "ignoring damaged settings file %s: %s\n", path.c_str(), error->message);
  g_error_free(error);
}

}  // namespace

std::optional<ViewSettings> load_settings_file(const std::string& path) {
  KeyFile file = new_key_file();
  // GLib expects this to be null at each call. Reusing it works because every failure below
  // returns at once.
  GError* error = nullptr;
  if (!g_key_file_load_from_file(file.get(), path.c_str(), G_KEY_FILE_NONE, &error)) {
    if (g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT)) {
      g_error_free(error);
      return std::nullopt;
    }
    report_damaged(path, error);
    return std::nullopt;
  }
  ViewSettings settings;
  // The file holds whole percent, so 125 is read as 1.25. A missing or non-numeric value counts as
  // damage.
  settings.zoom = g_key_file_get_integer(file.get(), view_group, zoom_key, &error) / 100.0;
  if (error != nullptr) return report_damaged(path, error), std::nullopt;
  // The size is optional, but once the group exists both of its keys must be readable or the whole
  // file is ignored, zoom included.
  if (g_key_file_has_group(file.get(), window_group)) {
    const int width = g_key_file_get_integer(file.get(), window_group, "width", &error);
    if (error != nullptr) return report_damaged(path, error), std::nullopt;
    const int height = g_key_file_get_integer(file.get(), window_group, "height", &error);
    if (error != nullptr) return report_damaged(path, error), std::nullopt;
    settings.size = Size{width, height};
  }
  return settings;
}

void save_settings_file(const std::string& path, const ViewSettings& settings) {
  KeyFile file = new_key_file();
  // Rounding matters because 1.15 * 100 is slightly below 115 in floating point, and a plain cast
  // would store 114.
  g_key_file_set_integer(file.get(), view_group, zoom_key, static_cast<int>(std::lround(settings.zoom * 100)));
  if (settings.size) {
    g_key_file_set_integer(file.get(), window_group, "width", settings.size->width);
    g_key_file_set_integer(file.get(), window_group, "height", settings.size->height);
  }
  gchar* folder = g_path_get_dirname(path.c_str());
  // The result is not checked: if the folder cannot be made, the save below fails and reports it.
  g_mkdir_with_parents(folder, 0700);
  g_free(folder);
  GError* error = nullptr;
  if (!g_key_file_save_to_file(file.get(), path.c_str(), &error)) {
    std::fprintf(stderr, "cannot save settings file %s: %s\n", path.c_str(), error->message);
    g_error_free(error);
  }
}

}  // namespace tvr::shell::gtk
