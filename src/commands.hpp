// The page's two native commands, decided without any window or web view so they can be
// tested directly; the shell supplies the argument reader and the opener.
#pragma once

#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace tvr::commands {

// One argument as the bridge found it in the page's argument object.
struct Argument {
  enum class Kind { absent, text, other } kind = Kind::absent;
  std::string text;
};
using ArgumentReader = std::function<Argument(std::string_view name)>;

// Starts the system opener with the address as its only argument; the error is the
// system's description of why it could not be started.
using Opener = std::function<std::expected<void, std::string>(const std::string& url)>;

struct NotHandled {};
struct Rejected {
  std::string message;
};
struct Resolved {
  std::string json;  // the result as JSON text
};
using Outcome = std::variant<NotHandled, Rejected, Resolved>;

// Whether an address may be handed to the system opener: http and https only, the scheme
// compared byte for byte with nothing trimmed.
bool openable_in_browser(std::string_view url);

// Replies to `get_encrypted_key` and `open_external_url`; any other name is not handled.
Outcome dispatch(std::string_view command, const ArgumentReader& args, std::string_view response_key,
                 const Opener& open);

}  // namespace tvr::commands
