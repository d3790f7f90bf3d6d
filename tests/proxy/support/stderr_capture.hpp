#pragma once

#include <string>

namespace tvr::proxy::testing {

// Sends standard error (file descriptor 2) to a temporary file while alive.
class StderrCapture {
 public:
  StderrCapture();
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  std::string text() const;
  // Waits until the captured text contains `needle` and returns the text.
  std::string wait_for(const std::string& needle) const;

 private:
  int saved_fd_;
  std::string path_;
};

}  // namespace tvr::proxy::testing
