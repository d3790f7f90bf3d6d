/*
 * Prints start-up marks from the shell and from the page on one clock. The shell's own marks are
 * read from the monotonic clock directly, while the page's arrive as text with wall-clock times,
 * produced by the script built at the end, and are parsed and shifted before printing. Both paths
 * print nothing unless marks were requested.
 */
#include "shell/startup_marks.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tvr::shell {
namespace {

using Micros = std::chrono::microseconds;

long long steady_micros() {
  return std::chrono::duration_cast<Micros>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void print_mark(std::string_view name, long long micros) {
  // A string_view need not end in a null character, so the length is passed along with the
  // pointer.
  std::fprintf(stderr, "startup mark %.*s %lld\n", static_cast<int>(name.size()), name.data(), micros);
}

}  // namespace

bool startup_marks_requested() {
  // Read once, on the first call: later changes to the variable have no effect. A variable that is
  // set but empty counts as not requested.
  static const bool requested = [] {
    const char* value = std::getenv("TVR_STARTUP_MARKS");
    return value != nullptr && *value != '\0';
  }();
  return requested;
}

void startup_mark(std::string_view name) {
  if (startup_marks_requested()) print_mark(name, steady_micros());
}

void page_startup_marks(std::string_view lines) {
  if (!startup_marks_requested()) return;
  // Both clocks read now give the offset from wall-clock time to the monotonic clock.
  const long long wall_now =
      std::chrono::duration_cast<Micros>(std::chrono::system_clock::now().time_since_epoch()).count();
  for (const StartupMark& mark : page_marks_on_steady_clock(lines, wall_now - steady_micros()))
    print_mark(mark.name, mark.micros);
}

std::vector<StartupMark> page_marks_on_steady_clock(std::string_view lines, long long wall_to_steady) {
  std::vector<StartupMark> marks;
  while (!lines.empty()) {
    const std::size_t end = std::min(lines.find('\n'), lines.size());
    const std::string_view line = lines.substr(0, end);
    // A last line without a newline ends at the text's size, so the step past the newline is
    // capped: for three characters, end + 1 is 4 and only 3 are removed, which ends the loop.
    lines.remove_prefix(std::min(end + 1, lines.size()));
    const std::size_t tab = line.find('\t');
    if (tab == 0 || tab == std::string_view::npos) continue;
    const std::string_view stamp = line.substr(tab + 1);
    double millis = 0;
    const auto [last, error] = std::from_chars(stamp.data(), stamp.data() + stamp.size(), millis);
    // The number must fill the rest of the line: "12.5" counts, while "12.5ms" and an empty stamp
    // are skipped.
    if (error != std::errc() || last != stamp.data() + stamp.size()) continue;
    // Milliseconds become microseconds before the shift: a stamp of 1000.5 with an offset of
    // 400000 gives 1000500 - 400000 = 600500.
    marks.push_back({std::string(line.substr(0, tab)), std::llround(millis * 1000) - wall_to_steady});
  }
  return marks;
}

// `command` is pasted unescaped into a JavaScript string, so it must hold no quotes or
// backslashes. The script calls `invoke` without defining it and has to be placed where that name
// is in scope.
std::string startup_marks_script(std::string_view command) {
  // Marks travel as text, one "name<TAB>wall-clock ms" per line, a batch per observer call.
  return R"JS(
  const sendMarks = (entries) => {
    const lines = entries.map(([name, time]) => name.replace(/\s+/g, "_") + "\t" + (performance.timeOrigin + time).toFixed(3));
    if (lines.length) invoke(")JS" + std::string(command) + R"JS(", { marks: lines.join("\n") }).catch(() => {});
  };
  for (const type of ["mark", "paint"]) {
    try {
      new PerformanceObserver((list) => sendMarks(list.getEntries().map((entry) => [entry.name, entry.startTime])))
        .observe({ type, buffered: true });
    } catch {}
  }
  try {
    new PerformanceObserver((list) => sendMarks(list.getEntries().map((entry) => ["loaded:" + new URL(entry.name).pathname, entry.responseEnd])))
      .observe({ type: "resource", buffered: true });
  } catch {}
  addEventListener("load", () => setTimeout(() => {
    const [page] = performance.getEntriesByType("navigation");
    sendMarks(page ? [["document-received", page.responseEnd], ["document-interactive", page.domInteractive]] : []);
  }));
)JS";
}

}  // namespace tvr::shell
