// The page side of the bridge and the shell side that answers it: which documents may call
// commands, and how a command's outcome becomes the reply the page's promise settles with.
#pragma once

#include <string>
#include <string_view>

#include "commands.hpp"
#include "shell/platform.hpp"

namespace tvr::shell {

// The name under which the page posts its command calls to the shell.
inline constexpr std::string_view bridge_handler_name = "tvrInvoke";

// The script injected into every top-level document: the internal and the public bridge
// objects, which post calls carrying `token` only when the document is the app's own.
std::string bridge_script(std::string_view token);

class BridgeEndpoint {
 public:
  BridgeEndpoint(std::string token, std::string response_key, commands::Opener opener);

  // Only the app's own top-level document holds the per-run token, so frames and pages of
  // any other origin are refused even though they can reach the message handler.
  bool trusted(const PageMessage& message) const;

  Reply answer(const PageMessage& message) const;

 private:
  std::string token_;
  std::string response_key_;
  commands::Opener opener_;
};

}  // namespace tvr::shell
