/*
 * Turns the menu model into GTK widgets: a menu becomes a title item with a submenu, and an entry
 * becomes a separator or a labelled item with its shortcuts. Each labelled item carries a small
 * heap record that pairs its action with one shared copy of the target. Clicking the item or
 * pressing its shortcut emits the same signal, and a single handler switches on the recorded
 * action. Window, edit, about and quit actions are carried out here, while zoom goes back through
 * the target's callback.
 */
#include "shell/gtk/menu_bar.hpp"

#include <string>

namespace tvr::shell::gtk {
namespace {

// The signal data of one item. `target` is borrowed from the copy made in build_menu_bar, so that
// copy must outlive the items.
struct ItemTarget {
  const MenuTarget* target;
  MenuAction action;
};

void show_about(const MenuTarget& target) {
  gtk_show_about_dialog(target.window, "program-name", target.product_name.c_str(), "version", target.version.c_str(),
                        "title", ("About " + target.product_name).c_str(), nullptr);
}

void toggle_full_screen(GtkWindow* window) {
  // The state is read from the GDK window, not kept in a flag, so a full-screen change made by the
  // desktop counts too. An unrealised window has no GDK window and is taken as not full screen.
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
  const bool full = surface != nullptr && (gdk_window_get_state(surface) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  full ? gtk_window_unfullscreen(window) : gtk_window_fullscreen(window);
}

// Edit items run the web view's own editing commands, so they act on the page's selection.
void edit(WebKitWebView* view, const char* command) { webkit_web_view_execute_editing_command(view, command); }

void activate(GtkMenuItem*, gpointer data) {
  const auto& [target, action] = *static_cast<ItemTarget*>(data);
  switch (action) {
    case MenuAction::about: return show_about(*target);
    // Ends the application's loop directly, whereas close_window goes through the same close
    // request as the title bar's button.
    case MenuAction::quit: return g_application_quit(G_APPLICATION(target->application));
    case MenuAction::close_window: return gtk_window_close(target->window);
    case MenuAction::minimize: return gtk_window_iconify(target->window);
    case MenuAction::toggle_full_screen: return toggle_full_screen(target->window);
    case MenuAction::undo: return edit(target->view, WEBKIT_EDITING_COMMAND_UNDO);
    case MenuAction::redo: return edit(target->view, WEBKIT_EDITING_COMMAND_REDO);
    case MenuAction::cut: return edit(target->view, WEBKIT_EDITING_COMMAND_CUT);
    case MenuAction::copy: return edit(target->view, WEBKIT_EDITING_COMMAND_COPY);
    case MenuAction::paste: return edit(target->view, WEBKIT_EDITING_COMMAND_PASTE);
    case MenuAction::select_all: return edit(target->view, WEBKIT_EDITING_COMMAND_SELECT_ALL);
    case MenuAction::zoom_in:
    case MenuAction::zoom_out:
    // The callback must be set: calling an empty std::function throws.
    case MenuAction::zoom_reset: return target->app_action(action);
    case MenuAction::separator: return;
  }
}

void add_accelerator(GtkWidget* item, GtkAccelGroup* accelerators, const Shortcut& shortcut, bool visible) {
  // Primary and shift with the key "z" give "<Primary><Shift>z". The key has to be a name GDK
  // knows, such as "z" or "F11".
  const std::string text =
      std::string(shortcut.primary ? "<Primary>" : "") + (shortcut.shift ? "<Shift>" : "") + std::string(shortcut.key);
  guint key = 0;
  GdkModifierType modifiers{};
  gtk_accelerator_parse(text.c_str(), &key, &modifiers);
  gtk_widget_add_accelerator(item, "activate", accelerators, key, modifiers, visible ? GTK_ACCEL_VISIBLE : GtkAccelFlags{});
}

GtkWidget* menu_item(const MenuItem& model, GtkAccelGroup* accelerators, const MenuTarget* target) {
  if (model.action == MenuAction::separator) return gtk_separator_menu_item_new();
  GtkWidget* item = gtk_menu_item_new_with_mnemonic(model.label.c_str());
  // The first shortcut is the one the menu shows; the others are alternatives.
  for (std::size_t i = 0; i < model.shortcuts.size(); ++i) add_accelerator(item, accelerators, model.shortcuts[i], i == 0);
  // The record is freed together with the signal connection, which ends at the latest when the
  // item is destroyed.
  g_signal_connect_data(item, "activate", G_CALLBACK(activate), new ItemTarget{target, model.action},
                        [](gpointer data, GClosure*) { delete static_cast<ItemTarget*>(data); }, GConnectFlags{});
  return item;
}

}  // namespace

// Shortcuts work only once `accelerators` is attached to the window, which is left to the caller.
// The bar is returned with a floating reference that the container it is packed into takes over.
GtkWidget* build_menu_bar(const std::vector<Menu>& menus, GtkAccelGroup* accelerators, MenuTarget target) {
  // Owned by the menu bar's lifetime, which is the process's.
  const auto* shared = new MenuTarget(std::move(target));
  GtkWidget* bar = gtk_menu_bar_new();
  for (const Menu& model : menus) {
    GtkWidget* title = gtk_menu_item_new_with_mnemonic(model.label.c_str());
    GtkWidget* menu = gtk_menu_new();
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), menu);
    for (const MenuItem& item : model.items) gtk_menu_shell_append(GTK_MENU_SHELL(menu), menu_item(item, accelerators, shared));
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), title);
  }
  return bar;
}

}  // namespace tvr::shell::gtk
