// Start-up order: proxy target line, one instance per identifier, proxy thread, command
// handler, application context, then the window and its event loop on the main thread.
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>

#include "app_context.hpp"
#include "proxy.hpp"
#include "shell/gtk/gtk_platform.hpp"
#include "shell/shell.hpp"
#include "shell/startup_marks.hpp"
#include "tvr/assets/embedded_assets.hpp"

namespace {

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(101);
}

}  // namespace

int main() {
  tvr::shell::startup_mark("main");
  const std::string target = tvr::proxy::proxy_target();
  std::fprintf(stderr, "desktop proxy target: %s\n", target.c_str());

  // A second start only brings the running window to the front: it must not start a second
  // proxy, whose port the first one holds.
  auto platform = tvr::shell::gtk::make_platform(tvr::config::identifier, tvr::config::product_name);
  auto claimed = platform->claim_instance();
  if (!claimed) fail("error while running the application: " + claimed.error());
  if (!*claimed) return 0;

  // The page is told whether its proxy listens: when it does not, whatever holds the port
  // would receive the client's calls, session id included.
  auto listening = std::make_shared<std::promise<bool>>();
  tvr::proxy::ProxyOptions options;
  options.on_listening = [listening](unsigned short) {
    tvr::shell::startup_mark("proxy-listening");
    listening->set_value(true);
  };
  options.on_listen_failed = [listening] { listening->set_value(false); };
  if (auto started = tvr::proxy::start_proxy(options); !started) fail("failed to start the desktop proxy thread: " + started.error());

  auto app = tvr::build_app_context_on_large_stack();
  if (!app) fail(app.error());

  // Binding a loopback port takes a moment; the window needs the outcome before its page loads.
  const tvr::shell::RunState run{.proxy_listening = listening->get_future().get(), .backend_base = target};
  if (auto ran = tvr::shell::run_shell(*app, *platform, [](std::string_view url) { return tvr::assets::reply_to_scheme_request(url); }, run); !ran)
    fail("error while running the application: " + ran.error());
  return 0;
}
