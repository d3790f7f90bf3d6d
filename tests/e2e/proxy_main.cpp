// The real proxy without a window, for browser tests: same sources as the shell's proxy.
// Says "e2e proxy listening" once it accepts connections; exits with 101 when it cannot,
// so a test never talks to whatever else holds the port.
#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

#include "proxy.hpp"

int main() {
  std::fprintf(stderr, "desktop proxy target: %s\n", tvr::proxy::proxy_target().c_str());
  std::promise<void> listening;
  tvr::proxy::ProxyOptions options;
  options.on_listening = [&listening](unsigned short) { listening.set_value(); };
  if (auto started = tvr::proxy::start_proxy(options); !started) {
    std::fprintf(stderr, "failed to start the desktop proxy thread: %s\n", started.error().c_str());
    return 101;
  }
  if (listening.get_future().wait_for(std::chrono::seconds(10)) != std::future_status::ready) return 101;
  std::fprintf(stderr, "e2e proxy listening\n");
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}
