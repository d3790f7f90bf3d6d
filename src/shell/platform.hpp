// What the shell needs from a desktop platform: everything that calls the toolkit and the web
// view sits behind this interface, everything else (bridge, commands, window sizes, menu, zoom,
// settings rules) is decided once, above it, for every platform.
#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands.hpp"
#include "shell/menu_model.hpp"
#include "shell/navigation_policy.hpp"
#include "shell/view_settings.hpp"
#include "shell/window_layout.hpp"
#include "tvr/assets/scheme_reply.hpp"

namespace tvr::shell {

// One command call from a page, as the platform's script bridge received it.
struct PageMessage {
  std::string document_url;  // the address of the top-level document of the sending view
  std::string command;
  std::string token;
  commands::ArgumentReader args;
};

// The outcome the page's promise settles with: a JSON value, or a rejection with a message.
struct Reply {
  enum class Kind { value, error } kind;
  std::string text;
};
using ReplyFn = std::function<void(const Reply&)>;
using MessageHandler = std::function<void(const PageMessage&, const ReplyFn&)>;
using SchemeHandler = std::function<assets::SchemeReply(std::string_view url)>;

struct WindowSpec {
  std::string title;
  std::string label;
  std::string product_name;
  std::string version;
  std::string entry_url;
  WindowLimits limits;         // for the web view, not counting a menu bar inside the window
  Size initial_size;           // of the web view
  double zoom;
};

// The application-level menu items; the standard ones (edit, window, about, quit) are the
// platform's own.
struct WindowEvents {
  std::function<void(MenuAction)> menu;
  std::function<void(Size)> resized;  // the web view's size, reported while the window is in its normal state
  // Asked before every navigation, new-window request and main-frame document of the web
  // view; false stops it.
  std::function<bool(const NavigationRequest&)> navigation;
  // The web view's content process ended unasked; `reason` says why, in a few words.
  std::function<void(std::string_view reason)> content_ended;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Claims the application identifier for this process. False when another instance holds
  // it; that instance has then been asked to bring its window to the front.
  virtual std::expected<bool, std::string> claim_instance() = 0;

  virtual void serve_app_scheme(std::string_view scheme, SchemeHandler handler) = 0;
  // Adds `script` to every top-level document before its own scripts and routes the page's
  // messages to `handler_name` there.
  virtual void inject_bridge(std::string_view handler_name, const std::string& script, MessageHandler handler) = 0;
  // Opens the window with its menu bar and starts loading the entry page.
  virtual std::expected<void, std::string> create_window(const WindowSpec& spec, const std::vector<Menu>& menus,
                                                         WindowEvents events) = 0;
  virtual void set_zoom(double level) = 0;
  // Loads the window's entry page again.
  virtual void load_client() = 0;
  // Starts the system opener with the address as its only argument.
  virtual std::expected<void, std::string> open_external(const std::string& url) = 0;

  // Settings of an earlier run; nothing when there are none or they could not be read.
  virtual std::optional<ViewSettings> load_settings() = 0;
  virtual void save_settings(const ViewSettings& settings) = 0;

  // Runs the event loop until the last window closes or the user quits.
  virtual void run() = 0;
};

}  // namespace tvr::shell
