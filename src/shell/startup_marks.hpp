// Start-up marks for the start-up benchmark. Only when TVR_STARTUP_MARKS is set, each mark is
// one line on standard error, "startup mark <name> <microseconds>", on the monotonic clock
// (which the benchmark's clock shares), so shell and page steps line up on one timeline.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tvr::shell {

bool startup_marks_requested();

// Marks this moment. Safe from any thread.
void startup_mark(std::string_view name);

// Marks the moments the page stamped: one "name<TAB>wall-clock milliseconds" per line.
void page_startup_marks(std::string_view lines);

struct StartupMark {
  std::string name;
  long long micros;  // on the monotonic clock
};

// The page's marks put on the monotonic clock, `wall_to_steady` microseconds behind the
// wall clock; lines that are no mark are passed over.
std::vector<StartupMark> page_marks_on_steady_clock(std::string_view lines, long long wall_to_steady);

// Part of the bridge script when marks are requested: hands the page's performance marks and
// its navigation and paint timings to the bridge command `command`.
std::string startup_marks_script(std::string_view command);

}  // namespace tvr::shell
