/*
 * Builds the script that gives a page its invoke function and decides the reply to each message
 * that function posts. bridge_script embeds the token, and reply_to accepts a message only when
 * trusted finds the same token and an app address. Accepted messages are either the script's own
 * reports, consumed here, or commands passed to commands::dispatch with the response key and the
 * opener. The endpoint must hold the token that was given to bridge_script, or every call is
 * refused.
 */
#include "shell/bridge_endpoint.hpp"

#include <variant>

#include "app_config.hpp"
#include "shell/startup_marks.hpp"

namespace tvr::shell {

// The token is spliced in unescaped, so it must hold no quote, backslash or line break.
// proxy_listening becomes a literal, fixed when the script is built. Refusals are keyed by
// directive and address up to the first ? or #, so /a.png?v=1 and /a.png?v=2 under one directive
// make one report per document. The empty catch keeps a failed report from surfacing as an
// unhandled rejection.
std::string bridge_script(std::string_view token, bool proxy_listening, bool startup_marks) {
  const std::string scheme(config::app_scheme);
  const std::string host(config::app_host);
  const std::string handler(bridge_handler_name);
  const std::string report(policy_violation_command);
  // Arguments travel as JSON, so functions and other non-JSON values never reach the shell.
  // Each refusal of the content policy is reported once, without the address's query.
  return R"JS((() => {
  const token = ")JS" + std::string(token) + R"JS(";
  const trusted = window.top === window && location.protocol === ")JS" + scheme + R"JS(:" && location.host === ")JS" + host + R"JS(";
  const post = (message) => window.webkit.messageHandlers.)JS" + handler + R"JS(.postMessage(message);
  function invoke(cmd, args = {}, options) {
    try {
      return post({ cmd: String(cmd), args: JSON.parse(JSON.stringify(args ?? {})), token: trusted ? token : "" });
    } catch (error) {
      return Promise.reject(String(error && error.message || error));
    }
  }
  const reported = new Set();
  document.addEventListener("securitypolicyviolation", (event) => {
    const refused = { directive: String(event.effectiveDirective), address: String(event.blockedURI).split(/[?#]/)[0] };
    const key = refused.directive + " " + refused.address;
    if (reported.has(key)) return;
    reported.add(key);
    invoke(")JS" + report + R"JS(", refused).catch(() => {});
  });)JS" + (startup_marks ? startup_marks_script(startup_marks_command) : std::string()) + R"JS(
  const internals = Object.freeze({ invoke });
  Object.defineProperty(window, "__TVR_INTERNALS__", { value: internals, enumerable: false });
  Object.defineProperty(window, "__TVR__", {
    value: Object.freeze({
      core: Object.freeze({ invoke: (cmd, args, options) => internals.invoke(cmd, args, options) }),
      proxy: Object.freeze({ listening: )JS" + (proxy_listening ? "true" : "false") + R"JS( }),
    }),
    enumerable: false,
  });
})();)JS";
}

BridgeEndpoint::BridgeEndpoint(std::string token, std::string response_key, commands::Opener opener, LogFn log)
    : token_(std::move(token)), response_key_(std::move(response_key)), opener_(std::move(opener)), log_(std::move(log)) {}

bool BridgeEndpoint::trusted(const PageMessage& message) const {
  const std::string app_prefix = std::string(config::app_origin) + "/";
  // Documents outside the app post an empty token, so an endpoint whose own token is empty must
  // match nothing.
  return !token_.empty() && message.document_url.starts_with(app_prefix) && message.token == token_;
}

Reply BridgeEndpoint::reply_to(const PageMessage& message) const {
  if (!trusted(message)) return {Reply::Kind::error, "command " + message.command + " not allowed for this page"};
  if (message.command == policy_violation_command) {
    log_("content security policy refused " + message.args("directive").text + ": " +
         address_for_log(message.args("address").text));
    // The text of a value reply is JSON, so a command without a result still has to send null.
    return {Reply::Kind::value, "null"};
  }
  if (message.command == startup_marks_command) {
    page_startup_marks(message.args("marks").text);
    return {Reply::Kind::value, "null"};
  }
  const commands::Outcome outcome = commands::dispatch(message.command, message.args, response_key_, opener_);
  if (const auto* resolved = std::get_if<commands::Resolved>(&outcome)) return {Reply::Kind::value, resolved->json};
  if (const auto* rejected = std::get_if<commands::Rejected>(&outcome)) return {Reply::Kind::error, rejected->message};
  return {Reply::Kind::error, "command " + message.command + " not found"};
}

}  // namespace tvr::shell
