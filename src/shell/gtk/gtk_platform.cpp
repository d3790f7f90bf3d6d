#include "shell/gtk/gtk_platform.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <optional>

#include "shell/gtk/bridge.hpp"
#include "shell/gtk/menu_bar.hpp"
#include "shell/gtk/opener.hpp"
#include "shell/gtk/scheme.hpp"
#include "shell/gtk/settings_file.hpp"
#include "shell/startup_marks.hpp"

namespace tvr::shell::gtk {
namespace {

std::string app_folder(const char* base, std::string_view identifier) {
  gchar* path = g_build_filename(base, std::string(identifier).c_str(), nullptr);
  std::string folder = path;
  g_free(path);
  return folder;
}

// A persistent store filed under the identifier, so the client's local storage survives restarts.
WebKitWebContext* persistent_context(std::string_view identifier) {
  const std::string data = app_folder(g_get_user_data_dir(), identifier);
  const std::string cache = app_folder(g_get_user_cache_dir(), identifier);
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

// The page's layout depends on its width, so the limits bound the web view; the menu bar's
// height is added on top for the window.
void apply_size_limits(GtkWindow* window, GtkWidget* menu_bar, const WindowSpec& spec) {
  int menu_height = 0;
  gtk_widget_show_all(menu_bar);  // a hidden menu bar measures 0
  gtk_widget_get_preferred_height(menu_bar, nullptr, &menu_height);
  gtk_window_set_default_size(window, spec.initial_size.width, spec.initial_size.height + menu_height);
  GdkGeometry limits{};
  limits.min_width = spec.limits.min.width;
  limits.min_height = spec.limits.min.height + menu_height;
  limits.max_width = spec.limits.max.width;
  limits.max_height = spec.limits.max.height + menu_height;
  gtk_window_set_geometry_hints(window, nullptr, &limits, static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
  gtk_window_set_resizable(window, TRUE);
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

NavigationRequest action_request(WebKitNavigationAction* action, bool new_window) {
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const bool clicked = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  return NavigationRequest{
      .kind = new_window ? NavigationRequest::Kind::new_window : NavigationRequest::Kind::navigation,
      .url = uri != nullptr ? uri : "",
      .user_followed = webkit_navigation_action_is_user_gesture(action) && (clicked || new_window),
  };
}

// The request a policy decision stands for; nothing for the responses of sub-resources and
// sub-frames, which WebKit decides on its own.
std::optional<NavigationRequest> navigation_request(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return std::nullopt;
    const char* uri = webkit_uri_response_get_uri(webkit_response_policy_decision_get_response(response));
    return NavigationRequest{.kind = NavigationRequest::Kind::main_frame_document, .url = uri != nullptr ? uri : ""};
  }
  return action_request(webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision)),
                        type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION);
}

const char* termination_reason(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      return "crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return "exceeded its memory limit";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      break;
  }
  return "was ended";
}

constexpr GdkWindowState resized_states = static_cast<GdkWindowState>(
    GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_TILED);

class GtkPlatform final : public Platform {
 public:
  GtkPlatform(std::string_view identifier, std::string_view product_name)
      : identifier_(identifier), product_name_(product_name),
        settings_path_(app_folder(app_folder(g_get_user_config_dir(), identifier).c_str(), "settings.ini")) {}

  ~GtkPlatform() override {
    if (application_ != nullptr) g_object_unref(application_);
  }

  std::expected<bool, std::string> claim_instance() override {
    g_set_prgname(identifier_.c_str());
    choose_renderer();
    if (!gtk_init_check(nullptr, nullptr)) return std::unexpected(std::string("cannot open display"));
    startup_mark("gtk-initialised");
    g_set_application_name(product_name_.c_str());
    application_ = gtk_application_new(identifier_.c_str(), G_APPLICATION_DEFAULT_FLAGS);
    // Every start after the first one lands here in the running instance.
    g_signal_connect(application_, "activate", G_CALLBACK(+[](GApplication*, gpointer self) {
                       static_cast<GtkPlatform*>(self)->present();
                     }), this);
    GError* error = nullptr;
    if (!g_application_register(G_APPLICATION(application_), nullptr, &error)) {
      std::string description = error->message;
      g_error_free(error);
      return std::unexpected(description);
    }
    startup_mark("instance-claimed");
    if (!g_application_get_is_remote(G_APPLICATION(application_))) return true;
    // Asks the running instance to show its window; returns once the request has been sent.
    g_application_run(G_APPLICATION(application_), 0, nullptr);
    return false;
  }

  void serve_app_scheme(std::string_view scheme, SchemeHandler handler) override {
    register_app_scheme(context(), scheme, std::move(handler));
  }

  void inject_bridge(std::string_view handler_name, const std::string& script, MessageHandler handler) override {
    install_bridge(content(), handler_name, script, std::move(handler), [this] {
      const char* uri = view_ != nullptr ? webkit_web_view_get_uri(view_) : nullptr;
      return std::string(uri != nullptr ? uri : "");
    });
  }

  std::expected<void, std::string> create_window(const WindowSpec& spec, const std::vector<Menu>& menus,
                                                 WindowEvents events) override {
    events_ = std::move(events);
    entry_url_ = spec.entry_url;
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context(), "user-content-manager", content(), nullptr));
    webkit_web_view_set_zoom_level(view_, spec.zoom);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(decide_policy), this);
    g_signal_connect(view_, "create", G_CALLBACK(create_view), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(load_failed), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(web_process_terminated), this);
    if (startup_marks_requested()) g_signal_connect(view_, "load-changed", G_CALLBACK(mark_load_step), this);
    // The web process starts while the window is being built.
    load_client();
    startup_mark("page-load-started");

    window_ = GTK_WINDOW(gtk_application_window_new(application_));
    gtk_widget_set_name(GTK_WIDGET(window_), spec.label.c_str());
    gtk_window_set_title(window_, spec.title.c_str());
    GtkAccelGroup* accelerators = gtk_accel_group_new();
    gtk_window_add_accel_group(window_, accelerators);

    GtkWidget* menu_bar = build_menu_bar(
        menus, accelerators,
        {application_, window_, view_, spec.product_name, spec.version, [this](MenuAction action) { events_.menu(action); }});
    GtkWidget* layout = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(layout), menu_bar, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(layout), GTK_WIDGET(view_), TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(window_), layout);
    apply_size_limits(window_, menu_bar, spec);

    g_signal_connect(window_, "key-press-event", G_CALLBACK(route_key_press), view_);
    g_signal_connect(view_, "size-allocate", G_CALLBACK(+[](GtkWidget*, GdkRectangle* area, gpointer self) {
                       static_cast<GtkPlatform*>(self)->view_resized(*area);
                     }), this);

    gtk_widget_show_all(GTK_WIDGET(window_));
    gtk_widget_grab_focus(GTK_WIDGET(view_));
    startup_mark("window-shown");
    return {};
  }

  void set_zoom(double level) override { webkit_web_view_set_zoom_level(view_, level); }

  void load_client() override { webkit_web_view_load_uri(view_, entry_url_.c_str()); }

  std::expected<void, std::string> open_external(const std::string& url) override { return open_with_system_opener(url); }

  std::optional<ViewSettings> load_settings() override { return load_settings_file(settings_path_); }

  void save_settings(const ViewSettings& settings) override { save_settings_file(settings_path_, settings); }

  void run() override {
    // The desktop session ends its programs with SIGTERM (SIGHUP when the terminal closes):
    // leave the loop as Quit does, so what is saved at the end is saved then too.
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP})
      g_unix_signal_add(signal_number, +[](gpointer application) -> gboolean {
        g_application_quit(G_APPLICATION(application));
        return G_SOURCE_CONTINUE;
      }, application_);
    g_application_run(G_APPLICATION(application_), 0, nullptr);
  }

 private:
  WebKitWebContext* context() {
    if (context_ == nullptr) context_ = persistent_context(identifier_);
    return context_;
  }

  WebKitUserContentManager* content() {
    if (content_ == nullptr) content_ = webkit_user_content_manager_new();
    return content_;
  }

  // Allowed requests are left to WebKit's own decision. A new window is never allowed: the
  // policy hands it to the system browser or refuses it.
  static gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer self) {
    const std::optional<NavigationRequest> request = navigation_request(decision, type);
    if (!request || static_cast<GtkPlatform*>(self)->events_.navigation(*request)) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }

  // window.open comes here without a policy decision; the window is never made.
  static GtkWidget* create_view(WebKitWebView*, WebKitNavigationAction* action, gpointer self) {
    static_cast<GtkPlatform*>(self)->events_.navigation(action_request(action, true));
    return nullptr;
  }

  // A main-frame load that failed before any response (an unreachable web address) would be
  // replaced by an error page: it is held to the policy instead, and the client stays.
  static gboolean load_failed(WebKitWebView*, WebKitLoadEvent, const char* uri, GError* error, gpointer self) {
    if (g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
        g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED))
      return FALSE;
    const NavigationRequest document{.kind = NavigationRequest::Kind::main_frame_document, .url = uri != nullptr ? uri : ""};
    return !static_cast<GtkPlatform*>(self)->events_.navigation(document);
  }

  // Steps of the entry page only.
  static void mark_load_step(WebKitWebView* view, WebKitLoadEvent step, gpointer self) {
    const char* uri = webkit_web_view_get_uri(view);
    if (uri == nullptr || static_cast<GtkPlatform*>(self)->entry_url_ != uri) return;
    if (step == WEBKIT_LOAD_COMMITTED) startup_mark("page-committed");
    if (step == WEBKIT_LOAD_FINISHED) startup_mark("page-loaded");
  }

  static void web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
    static_cast<GtkPlatform*>(self)->events_.content_ended(termination_reason(reason));
  }

  void present() {
    if (window_ != nullptr) gtk_window_present(window_);
  }

  // Maximised, full-screen and tiled sizes are the desktop's, not the user's choice of size.
  void view_resized(const GdkRectangle& area) {
    GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window_));
    if (surface != nullptr && (gdk_window_get_state(surface) & resized_states) != 0) return;
    if (events_.resized) events_.resized({area.width, area.height});
  }

  std::string identifier_;
  std::string product_name_;
  std::string settings_path_;
  std::string entry_url_;
  GtkApplication* application_ = nullptr;
  WebKitWebContext* context_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GtkWindow* window_ = nullptr;
  WindowEvents events_;
};

}  // namespace

std::unique_ptr<Platform> make_platform(std::string_view identifier, std::string_view product_name) {
  return std::make_unique<GtkPlatform>(identifier, product_name);
}

}  // namespace tvr::shell::gtk
