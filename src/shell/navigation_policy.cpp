/*
 * Decides whether the web view may go ahead with a request. NavigationPolicy::allow gets a verdict
 * from route_for and carries it out: show lets the request pass, browser hands the address to the
 * opener, and refuse leaves a log line.
 */
#include "shell/navigation_policy.hpp"

#include "app_config.hpp"

namespace tvr::shell {
namespace {

constexpr std::size_t longest_logged_address = 200;

bool on_app_origin(std::string_view url) {
  if (!url.starts_with(config::app_origin)) return false;
  const std::string_view rest = url.substr(config::app_origin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

enum class Route { show, browser, refuse };

Route route_for(const NavigationRequest& request) {
  const bool web = commands::openable_in_browser(request.url);
  switch (request.kind) {
    case NavigationRequest::Kind::main_frame_document:
      return on_app_origin(request.url) ? Route::show : Route::refuse;
    case NavigationRequest::Kind::new_window:
      return web && request.user_followed ? Route::browser : Route::refuse;
    case NavigationRequest::Kind::navigation:
      if (on_app_origin(request.url)) return Route::show;
      // An unclicked web address may be a frame's own load, so it passes here; in the main frame,
      // the later main_frame_document request refuses it.
      if (web) return request.user_followed ? Route::browser : Route::show;
      return Route::refuse;
  }
  return Route::refuse;
}

}  // namespace

NavigationPolicy::NavigationPolicy(commands::Opener opener, LogFn log) : opener_(std::move(opener)), log_(std::move(log)) {}

bool NavigationPolicy::allow(const NavigationRequest& request) const {
  switch (route_for(request)) {
    case Route::show:
      return true;
    case Route::browser:
      if (auto opened = opener_(request.url); !opened) log_("open external url failed: " + opened.error());
      // False even when the opener succeeded, because the window itself must stay where it is.
      return false;
    case Route::refuse:
      log_("navigation refused: " + address_for_log(request.url));
      return false;
  }
  return false;
}

std::string address_for_log(std::string_view url) {
  std::string_view shown = url.substr(0, url.find_first_of("?#"));
  if (shown.size() <= longest_logged_address) return std::string(shown);
  return std::string(shown.substr(0, longest_logged_address)) + "...";
}

}  // namespace tvr::shell
