// The page side of the bridge and the shell side that replies to it: which documents may call
// commands, and how a command's outcome becomes the reply the page's promise settles with.
#pragma once

#include <string>
#include <string_view>

#include "commands.hpp"
#include "shell/navigation_policy.hpp"
#include "shell/platform.hpp"

namespace tvr::shell {

// The name under which the page posts its command calls to the shell.
inline constexpr std::string_view bridge_handler_name = "tvrInvoke";

// Sent by the injected script, not by the client: a load the content policy refused, logged
// so that a policy that blocks something the client needs shows on standard error.
inline constexpr std::string_view policy_violation_command = "report_policy_violation";

// Sent by the injected script when start-up marks are requested: the page's marks, one
// "name<TAB>wall-clock ms" per line in the argument `marks`.
inline constexpr std::string_view startup_marks_command = "report_startup_marks";

// The script injected into every top-level document: the internal and the public bridge
// objects, which post calls carrying `token` only when the document is the app's own, the
// report of content-policy refusals, and whether the proxy listens (`__TVR__.proxy.listening`:
// when it does not, whatever holds its port would receive the client's calls); with
// `startup_marks`, the forwarding of the page's start-up marks.
std::string bridge_script(std::string_view token, bool proxy_listening, bool startup_marks = false);

class BridgeEndpoint {
 public:
  BridgeEndpoint(std::string token, std::string response_key, commands::Opener opener, LogFn log);

  // Only the app's own top-level document holds the per-run token, so frames and pages of
  // any other origin are refused even though they can reach the message handler.
  bool trusted(const PageMessage& message) const;

  Reply reply_to(const PageMessage& message) const;

 private:
  std::string token_;
  std::string response_key_;
  commands::Opener opener_;
  LogFn log_;
};

}  // namespace tvr::shell
