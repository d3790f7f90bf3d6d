/*
 * Redirects file descriptor 2 itself, so writes that bypass the C++ streams are captured too, and
 * reads them back through the temporary file's path. The constructor keeps a duplicate of the
 * original descriptor; the destructor restores it before deleting the file.
 */
#include "stderr_capture.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace tvr::proxy::testing {

StderrCapture::StderrCapture() {
  // mkstemp replaces the X characters in place, so this must be a writable array, and path_ is
  // taken only after the call.
  char name[] = "/tmp/tvr-proxy-stderr-XXXXXX";
  const int fd = ::mkstemp(name);
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  path_ = name;
  saved_fd_ = ::dup(STDERR_FILENO);
  ::dup2(fd, STDERR_FILENO);
  ::close(fd);
}

StderrCapture::~StderrCapture() {
  ::dup2(saved_fd_, STDERR_FILENO);
  ::close(saved_fd_);
  ::unlink(path_.c_str());
}

std::string StderrCapture::text() const {
  std::ifstream file(path_);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

std::string StderrCapture::wait_for(const std::string& needle) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    std::string current = text();
    if (current.find(needle) != std::string::npos) return current;
    // The deadline is tested after the search, so the text is examined at least once before a
    // timeout.
    if (std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error("timed out after 10 s waiting for \"" + needle + "\" on standard error; it holds: " + current);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace tvr::proxy::testing
