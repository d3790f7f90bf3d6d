// Draws the menu model as a GTK menu bar whose standard items act on the window and its web view.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <vector>

#include "shell/platform.hpp"

namespace tvr::shell::gtk {

struct MenuTarget {
  GtkApplication* application;
  GtkWindow* window;
  WebKitWebView* view;
  std::string product_name;
  std::string version;
  std::function<void(MenuAction)> app_action;  // zoom: decided above the platform
};

GtkWidget* build_menu_bar(const std::vector<Menu>& menus, GtkAccelGroup* accelerators, MenuTarget target);

}  // namespace tvr::shell::gtk
