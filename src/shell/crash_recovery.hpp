// Whether the client is loaded again after its web process ended. A process that dies on
// every load would otherwise be started again and again for as long as the window is open.
#pragma once

#include <chrono>
#include <deque>

namespace tvr::shell {

class CrashRecovery {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr int reloads_per_window = 3;
  static constexpr Clock::duration window = std::chrono::minutes(1);

  // True, and counted, when fewer than `reloads_per_window` reloads happened within the
  // `window` before `now`.
  bool should_reload(Clock::time_point now);

 private:
  std::deque<Clock::time_point> reloads_;
};

}  // namespace tvr::shell
