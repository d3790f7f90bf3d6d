/*
 * Maps a command name to its action and reports the outcome: Resolved with JSON text, Rejected
 * with a message, or NotHandled for a name it does not know.
 */
#include "commands.hpp"

namespace tvr::commands {
namespace {

std::string json_string(std::string_view text) {
  // The key is plain ASCII by configuration, but quoting stays correct for any text.
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The argument's kind is checked before its text is used, and the scheme before the opener runs,
// so the opener is called only with text that starts with an accepted prefix.
Outcome open_external_url(const ArgumentReader& args, const Opener& open) {
  const Argument url = args("url");
  if (url.kind != Argument::Kind::text)
    return Rejected{"invalid args `url` for command `open_external_url`: expected a string"};
  if (!openable_in_browser(url.text)) return Rejected{"only http and https urls can be opened"};
  if (auto started = open(url.text); !started)
    return Rejected{"open external url failed: " + started.error()};
  return Resolved{"null"};
}

}  // namespace

bool openable_in_browser(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

Outcome dispatch(std::string_view command, const ArgumentReader& args, std::string_view response_key,
                 const Opener& open) {
  if (command == "get_encrypted_key") return Resolved{json_string(response_key)};
  if (command == "open_external_url") return open_external_url(args, open);
  return NotHandled{};
}

}  // namespace tvr::commands
