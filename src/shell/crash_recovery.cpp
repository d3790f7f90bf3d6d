/*
 * Drops reloads a full minute old, then refuses while three remain; refusals are not counted.
 */
#include "shell/crash_recovery.hpp"

namespace tvr::shell {

bool CrashRecovery::should_reload(Clock::time_point now) {
  while (!reloads_.empty() && now - reloads_.front() >= window) reloads_.pop_front();
  if (reloads_.size() >= reloads_per_window) return false;
  reloads_.push_back(now);
  return true;
}

}  // namespace tvr::shell
