// Start-up order: proxy target line, proxy thread, command handler, application context,
// then the window and its event loop on the main thread.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app_context.hpp"
#include "proxy.hpp"
#include "shell/window.hpp"

namespace {

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(101);
}

}  // namespace

int main() {
  std::fprintf(stderr, "desktop proxy target: %s\n", tvr::proxy::proxy_target().c_str());

  if (auto started = tvr::proxy::start_proxy(); !started) fail("failed to start the desktop proxy thread: " + started.error());

  auto app = tvr::build_app_context_on_large_stack();
  if (!app) fail(app.error());

  if (auto ran = tvr::shell::run_main_window(*app); !ran) fail("error while running the application: " + ran.error());
  return 0;
}
