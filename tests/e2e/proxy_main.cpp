// The real proxy without a window, for browser tests: same sources as the shell's proxy.
#include <cstdio>
#include <thread>

#include "proxy.hpp"

int main() {
  std::fprintf(stderr, "desktop proxy target: %s\n", tvr::proxy::proxy_target().c_str());
  if (auto started = tvr::proxy::start_proxy(); !started) {
    std::fprintf(stderr, "failed to start the desktop proxy thread: %s\n", started.error().c_str());
    return 101;
  }
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}
