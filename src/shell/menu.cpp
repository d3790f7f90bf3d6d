/*
 * Builds a fixed menu bar for a window and its web view, with labels and shortcuts written out in
 * the code. Small helpers create submenus, separators and items, and each item is connected to its
 * own handler function. The handlers receive one shared heap record that holds the window, the
 * view and the product's name and version. Quit stops the loop started by gtk_main, so the bar
 * belongs in a program that runs that loop.
 */
#include "menu.hpp"

#include <string>

namespace tvr::shell {
namespace {

// The window and view are borrowed and must live as long as the menu items can be activated. The
// strings are copies, so they do not depend on the context they came from.
struct MenuTarget {
  GtkWindow* window;
  WebKitWebView* view;
  std::string product_name;
  std::string version;
};

// Returns the inner menu, not the title item added to the bar, because that is where add_item and
// add_separator append. Menus appear in the order of these calls.
GtkWidget* add_submenu(GtkWidget* bar, const char* label) {
  GtkWidget* item = gtk_menu_item_new_with_mnemonic(label);
  GtkWidget* menu = gtk_menu_new();
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), menu);
  gtk_menu_shell_append(GTK_MENU_SHELL(bar), item);
  return menu;
}

void add_separator(GtkWidget* menu) { gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_separator_menu_item_new()); }

// A null accelerator gives an item without a shortcut. `data` is passed to the handler as it is
// and is not freed with the item, so several items can share one pointer.
void add_item(GtkWidget* menu, GtkAccelGroup* accelerators, const char* label, const char* accelerator,
              GCallback handler, gpointer data) {
  GtkWidget* item = gtk_menu_item_new_with_mnemonic(label);
  if (accelerator != nullptr) {
    guint key = 0;
    GdkModifierType modifiers{};
    gtk_accelerator_parse(accelerator, &key, &modifiers);
    // The visible flag makes GTK draw the shortcut beside the label. It fires only if the
    // accelerator group is attached to the window.
    gtk_widget_add_accelerator(item, "activate", accelerators, key, modifiers, GTK_ACCEL_VISIBLE);
  }
  g_signal_connect(item, "activate", handler, data);
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
}

// Edit items run the web view's own editing commands, so they act on the page's selection.
template <const char* Command>
void run_editing_command(GtkMenuItem*, gpointer data) {
  webkit_web_view_execute_editing_command(static_cast<MenuTarget*>(data)->view, Command);
}
// A string literal cannot be a template argument, but a named array with static storage can. Each
// command therefore gets an array, and run_editing_command becomes a separate plain function for
// each one, usable as a signal handler.
constexpr char undo_command[] = WEBKIT_EDITING_COMMAND_UNDO;
constexpr char redo_command[] = WEBKIT_EDITING_COMMAND_REDO;
constexpr char cut_command[] = WEBKIT_EDITING_COMMAND_CUT;
constexpr char copy_command[] = WEBKIT_EDITING_COMMAND_COPY;
constexpr char paste_command[] = WEBKIT_EDITING_COMMAND_PASTE;
constexpr char select_all_command[] = WEBKIT_EDITING_COMMAND_SELECT_ALL;

void show_about(GtkMenuItem*, gpointer data) {
  auto* target = static_cast<MenuTarget*>(data);
  gtk_show_about_dialog(target->window, "program-name", target->product_name.c_str(), "version",
                        target->version.c_str(), "title", ("About " + target->product_name).c_str(), nullptr);
}

// Leaves the innermost gtk_main loop without sending the window a close request.
void quit(GtkMenuItem*, gpointer) { gtk_main_quit(); }

// Acts like the title bar's close button, so a delete-event handler can still keep the window
// open.
void close_window(GtkMenuItem*, gpointer data) { gtk_window_close(static_cast<MenuTarget*>(data)->window); }

void minimize(GtkMenuItem*, gpointer data) { gtk_window_iconify(static_cast<MenuTarget*>(data)->window); }

void toggle_full_screen(GtkMenuItem*, gpointer data) {
  GtkWindow* window = static_cast<MenuTarget*>(data)->window;
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
  // Asking GDK for the current state keeps the toggle right after the desktop itself changes it. A
  // window not yet realised counts as not full screen.
  const bool full = surface != nullptr && (gdk_window_get_state(surface) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  full ? gtk_window_unfullscreen(window) : gtk_window_fullscreen(window);
}

}  // namespace

GtkWidget* build_menu_bar(GtkWindow* window, WebKitWebView* view, GtkAccelGroup* accelerators, const AppContext& app) {
  // Owned by the menu bar's lifetime, which is the process's.
  auto* target = new MenuTarget{window, view, std::string(app.product_name), std::string(app.version)};
  GtkWidget* bar = gtk_menu_bar_new();

  const std::string app_label(app.product_name);
  GtkWidget* app_menu = add_submenu(bar, app_label.c_str());
  // The joined label is a temporary string, which is enough because GTK copies the text during the
  // call. The underscore marks the letter used as the keyboard mnemonic.
  add_item(app_menu, accelerators, ("_About " + app_label).c_str(), nullptr, G_CALLBACK(show_about), target);
  add_separator(app_menu);
  add_item(app_menu, accelerators, ("_Quit " + app_label).c_str(), "<Control>q", G_CALLBACK(quit), target);

  GtkWidget* file = add_submenu(bar, "_File");
  add_item(file, accelerators, "_Close Window", "<Control>w", G_CALLBACK(close_window), target);

  GtkWidget* edit = add_submenu(bar, "_Edit");
  add_item(edit, accelerators, "_Undo", "<Control>z", G_CALLBACK(run_editing_command<undo_command>), target);
  add_item(edit, accelerators, "_Redo", "<Control><Shift>z", G_CALLBACK(run_editing_command<redo_command>), target);
  add_separator(edit);
  // The mnemonic is the t, since C already belongs to Copy in the same menu.
  add_item(edit, accelerators, "Cu_t", "<Control>x", G_CALLBACK(run_editing_command<cut_command>), target);
  add_item(edit, accelerators, "_Copy", "<Control>c", G_CALLBACK(run_editing_command<copy_command>), target);
  add_item(edit, accelerators, "_Paste", "<Control>v", G_CALLBACK(run_editing_command<paste_command>), target);
  add_item(edit, accelerators, "Select _All", "<Control>a", G_CALLBACK(run_editing_command<select_all_command>), target);

  GtkWidget* view_menu = add_submenu(bar, "_View");
  add_item(view_menu, accelerators, "Toggle _Full Screen", "F11", G_CALLBACK(toggle_full_screen), target);

  GtkWidget* window_menu = add_submenu(bar, "_Window");
  add_item(window_menu, accelerators, "_Minimize", "<Control>m", G_CALLBACK(minimize), target);
  add_separator(window_menu);
  // Same handler as the item in the File menu. It has no accelerator here because Control+W is
  // already bound to that one.
  add_item(window_menu, accelerators, "_Close Window", nullptr, G_CALLBACK(close_window), target);

  add_submenu(bar, "_Help");
  return bar;
}

}  // namespace tvr::shell
