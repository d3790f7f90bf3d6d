// The application menu as data: which menus, items and shortcuts the window offers. Each
// platform draws it with its own widgets and predefined items.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tvr::shell {

enum class MenuAction {
  separator,
  about, quit,
  close_window, minimize, toggle_full_screen,
  undo, redo, cut, copy, paste, select_all,
  zoom_in, zoom_out, zoom_reset,
};

// A key with the platform's primary modifier (Control here, Command on a Mac), or a bare
// function key. Plain keys belong to the page: its practice screens answer letters, digits,
// Enter, arrows and Escape.
struct Shortcut {
  bool primary;
  bool shift;
  std::string_view key;  // a key name as in X11 keysyms: "q", "equal", "plus", "F11"
};

struct MenuItem {
  MenuAction action;
  std::string label;  // with "_" before the mnemonic letter
  std::vector<Shortcut> shortcuts;
};

struct Menu {
  std::string label;
  std::vector<MenuItem> items;
};

std::vector<Menu> menu_model(std::string_view product_name);

// Zoom is the application's own; everything else the platform knows how to do.
constexpr bool is_zoom(MenuAction action) {
  return action == MenuAction::zoom_in || action == MenuAction::zoom_out || action == MenuAction::zoom_reset;
}

}  // namespace tvr::shell
