/*
 * Starts xdg-open, found through PATH, without waiting for it: success means that the program
 * started, and a failed start returns GLib's message.
 */
#include "shell/gtk/opener.hpp"

#include <glib.h>

namespace tvr::shell::gtk {

std::expected<void, std::string> open_with_system_opener(const std::string& url) {
  gchar* argv[] = {const_cast<gchar*>("xdg-open"), const_cast<gchar*>(url.c_str()), nullptr};
  GError* error = nullptr;
  if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &error)) {
    std::string description = error->message;
    g_error_free(error);
    return std::unexpected(description);
  }
  return {};
}

}  // namespace tvr::shell::gtk
