#include "window.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "bridge.hpp"
#include "menu.hpp"
#include "opener.hpp"
#include "scheme.hpp"

namespace tvr::shell {
namespace {

std::string app_folder(const char* base, std::string_view identifier) {
  gchar* path = g_build_filename(base, std::string(identifier).c_str(), nullptr);
  std::string folder = path;
  g_free(path);
  return folder;
}

// A persistent store filed under the identifier, so the client's local storage survives restarts.
WebKitWebContext* persistent_context(const AppContext& app) {
  const std::string data = app_folder(g_get_user_data_dir(), app.identifier);
  const std::string cache = app_folder(g_get_user_cache_dir(), app.identifier);
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  return context;
}

// GTK runs window accelerators before the focused widget; letting the page see its keys first
// keeps page shortcuts working, and the menu's accelerators still apply when the page passes.
gboolean route_key_press(GtkWidget* widget, GdkEventKey* event, gpointer view) {
  GtkWindow* window = GTK_WINDOW(widget);
  const bool page_focused = gtk_window_get_focus(window) == GTK_WIDGET(view);
  if (page_focused && gtk_window_propagate_key_event(window, event)) return TRUE;
  if (gtk_window_activate_key(window, event)) return TRUE;
  // A key the page already declined is not offered again: WebKit would send it back to us.
  if (!page_focused) gtk_window_propagate_key_event(window, event);
  return TRUE;
}

// The page's layout depends on its width, so the configured sizes bound the web view; the
// menu bar's height is added on top for the window.
void apply_size_limits(GtkWindow* window, GtkWidget* menu_bar, const config::WindowConfig& config) {
  int menu_height = 0;
  gtk_widget_show_all(menu_bar);  // a hidden menu bar measures 0
  gtk_widget_get_preferred_height(menu_bar, nullptr, &menu_height);
  gtk_window_set_default_size(window, config.width, config.height + menu_height);
  GdkGeometry limits{};
  limits.min_width = config.min_width;
  limits.min_height = config.min_height + menu_height;
  limits.max_width = config.max_width;
  limits.max_height = config.max_height + menu_height;
  gtk_window_set_geometry_hints(window, nullptr, &limits, static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
  gtk_window_set_resizable(window, config.resizable);
  gtk_window_set_decorated(window, config.decorated);
}

// The web view's DMA-BUF renderer needs a GPU render node; without one (virtual displays,
// headless machines) it paints nothing, so fall back to its shared-memory renderer.
void choose_renderer() {
  GDir* dri = g_dir_open("/dev/dri", 0, nullptr);
  bool render_node = false;
  if (dri != nullptr) {
    while (const char* name = g_dir_read_name(dri)) render_node = render_node || g_str_has_prefix(name, "renderD");
    g_dir_close(dri);
  }
  if (!render_node) g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
}

}  // namespace

std::expected<void, std::string> run_main_window(const AppContext& app) {
  g_set_prgname(std::string(app.identifier).c_str());
  choose_renderer();
  if (!gtk_init_check(nullptr, nullptr)) return std::unexpected(std::string("cannot open display"));
  g_set_application_name(std::string(app.product_name).c_str());

  const config::WindowConfig& config = app.windows.front();
  WebKitWebContext* context = persistent_context(app);
  register_app_scheme(context);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
  install_bridge(content, view, app.response_key, open_with_system_opener);
  // The web process starts while the window is being built.
  webkit_web_view_load_uri(view, std::string(app.entry_url).c_str());

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(window, std::string(config.label).c_str());
  gtk_window_set_title(GTK_WINDOW(window), std::string(config.title).c_str());
  GtkAccelGroup* accelerators = gtk_accel_group_new();
  gtk_window_add_accel_group(GTK_WINDOW(window), accelerators);

  GtkWidget* menu_bar = build_menu_bar(GTK_WINDOW(window), view, accelerators, app);
  GtkWidget* layout = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_start(GTK_BOX(layout), menu_bar, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(layout), GTK_WIDGET(view), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), layout);
  apply_size_limits(GTK_WINDOW(window), menu_bar, config);

  g_signal_connect(window, "key-press-event", G_CALLBACK(route_key_press), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  gtk_widget_show_all(window);
  gtk_widget_grab_focus(GTK_WIDGET(view));
  gtk_window_present(GTK_WINDOW(window));
  gtk_main();
  return {};
}

}  // namespace tvr::shell
