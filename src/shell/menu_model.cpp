/*
 * Builds the menus as plain data, with the product name worked into the labels of the first one.
 * Nothing here acts on a choice: each item only carries a MenuAction, and run_shell passes the
 * list to the platform and receives the chosen action through WindowEvents::menu.
 */
#include "shell/menu_model.hpp"

namespace tvr::shell {
namespace {

// The Shortcut only views `key`, so pass a string literal or other text that outlives the menu.
constexpr Shortcut primary(std::string_view key, bool shift = false) { return {true, shift, key}; }

MenuItem separator() { return {MenuAction::separator, {}, {}}; }

}  // namespace

std::vector<Menu> menu_model(std::string_view product_name) {
  const std::string product(product_name);
  // Close Window is listed twice, but only the File item carries the shortcut, so the key is bound
  // to one item.
  return {
      {product,
       {{MenuAction::about, "_About " + product, {}},
        separator(),
        {MenuAction::quit, "_Quit " + product, {primary("q")}}}},
      {"_File", {{MenuAction::close_window, "_Close Window", {primary("w")}}}},
      {"_Edit",
       {{MenuAction::undo, "_Undo", {primary("z")}},
        {MenuAction::redo, "_Redo", {primary("z", true)}},
        separator(),
        {MenuAction::cut, "Cu_t", {primary("x")}},
        {MenuAction::copy, "_Copy", {primary("c")}},
        {MenuAction::paste, "_Paste", {primary("v")}},
        {MenuAction::select_all, "Select _All", {primary("a")}}}},
      // "+" sits on the "=" key of most layouts: both zoom in, with or without Shift.
      {"_View",
       {{MenuAction::zoom_in, "Zoom _In", {primary("equal"), primary("plus"), primary("plus", true), primary("KP_Add")}},
        {MenuAction::zoom_out, "Zoom _Out", {primary("minus"), primary("KP_Subtract")}},
        {MenuAction::zoom_reset, "_Actual Size", {primary("0"), primary("KP_0")}},
        separator(),
        {MenuAction::toggle_full_screen, "Toggle _Full Screen", {{false, false, "F11"}}}}},
      {"_Window",
       {{MenuAction::minimize, "_Minimize", {primary("m")}},
        separator(),
        {MenuAction::close_window, "_Close Window", {}}}},
      {"_Help", {}},
  };
}

}  // namespace tvr::shell
