// Start-up order: proxy target line, one instance per identifier, proxy thread, command
// handler, application context, then the window and its event loop on the main thread.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app_context.hpp"
#include "proxy.hpp"
#include "shell/gtk/gtk_platform.hpp"
#include "shell/shell.hpp"
#include "tvr/assets/embedded_assets.hpp"

namespace {

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(101);
}

}  // namespace

int main() {
  std::fprintf(stderr, "desktop proxy target: %s\n", tvr::proxy::proxy_target().c_str());

  // A second start only brings the running window to the front: it must not start a second
  // proxy, whose port the first one holds.
  auto platform = tvr::shell::gtk::make_platform(tvr::config::identifier, tvr::config::product_name);
  auto claimed = platform->claim_instance();
  if (!claimed) fail("error while running the application: " + claimed.error());
  if (!*claimed) return 0;

  if (auto started = tvr::proxy::start_proxy(); !started) fail("failed to start the desktop proxy thread: " + started.error());

  auto app = tvr::build_app_context_on_large_stack();
  if (!app) fail(app.error());

  if (auto ran = tvr::shell::run_shell(*app, *platform, [](std::string_view url) { return tvr::assets::answer_scheme_request(url); }); !ran) fail("error while running the application: " + ran.error());
  return 0;
}
