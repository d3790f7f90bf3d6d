/*
 * Builds the whole line in memory first, so that text and line feed leave in a single call unless
 * the system takes only part of them.
 */
#include "log.hpp"

#include <unistd.h>

#include <cerrno>

namespace tvr::proxy {

void log_line(std::string_view text) {
  std::string line;
  line.reserve(text.size() + 1);
  line.append(text).push_back('\n');
  const char* data = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    const ssize_t written = ::write(STDERR_FILENO, data, left);
    if (written < 0) {
      // An interrupted write is repeated; after any other error the rest of the line is dropped
      // silently.
      if (errno == EINTR) continue;
      return;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

}  // namespace tvr::proxy
