#pragma once

#include <string>
#include <string_view>

namespace tvr::proxy {

// Writes `text` and a line feed to standard error with one write, so that lines of concurrent
// workers never interleave.
void log_line(std::string_view text);

template <class... Parts>
std::string concat(const Parts&... parts) {
  std::string out;
  (out.append(std::string_view(parts)), ...);
  return out;
}

}  // namespace tvr::proxy
