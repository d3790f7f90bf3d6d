// Keeps the window on the app: its main frame shows only the app's own pages; a web link the
// user follows, or a new window the page asks for, goes to the system browser; anything else
// is refused with a log line.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "commands.hpp"

namespace tvr::shell {

using LogFn = std::function<void(const std::string& line)>;

// What the web view is about to do, as the platform reports it.
struct NavigationRequest {
  enum class Kind {
    // A frame is about to load an address. Which frame is not known here: the web-page
    // screen's frame loads web pages, and the main frame is held to the app by
    // `main_frame_document` below.
    navigation,
    // The page asks for a new window (a link with a target, window.open).
    new_window,
    // The main frame has the response for its next document and is about to show it.
    main_frame_document,
  } kind;
  std::string url;
  // Started by the user: a click on a link (for a new window, any user action).
  bool user_followed = false;
};

class NavigationPolicy {
 public:
  NavigationPolicy(commands::Opener opener, LogFn log);

  // True when the web view may go ahead. Otherwise the address has been handed to the
  // system opener, or refused with a log line.
  bool allow(const NavigationRequest& request) const;

 private:
  commands::Opener opener_;
  LogFn log_;
};

// An address as a log line shows it: without query and fragment, which can carry the session
// id, and cut short when long (a data: address holds a whole file).
std::string address_for_log(std::string_view url);

}  // namespace tvr::shell
