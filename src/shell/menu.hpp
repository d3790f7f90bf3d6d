// The application menu bar: the desktop's standard items, acting on the window and its web view.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "app_context.hpp"

namespace tvr::shell {

GtkWidget* build_menu_bar(GtkWindow* window, WebKitWebView* view, GtkAccelGroup* accelerators, const AppContext& app);

}  // namespace tvr::shell
