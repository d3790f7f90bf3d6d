/*
 * Puts a command function into the page and answers its calls from native code. install_bridge
 * creates one Bridge holding the view, the keys and the opener, hooks on_message to the script
 * message signal and injects the text from bridge_script. A call then arrives as an object with
 * cmd, args and token; on_message checks where it came from, hands the command to
 * commands::dispatch and settles the page's promise before returning. The script and the Bridge
 * must hold the same token, because from_app_document compares the two.
 */
#include "bridge.hpp"

#include <memory>
#include <string>
#include <variant>

#include "app_config.hpp"

namespace tvr::shell {
namespace {

constexpr const char* handler_name = "tvrInvoke";

struct Bridge {
  WebKitWebView* view;
  std::string response_key;
  std::string token;
  commands::Opener opener;
};

// The token goes between quotes unescaped, which works because random_token yields only hex digits
// and hyphens. Every top-level document gets this text, but outside the app's own origin invoke
// posts an empty token. A failure while preparing or posting the call, such as cyclic args, comes
// back as a rejected promise instead of an exception.
std::string bridge_script(const std::string& token) {
  // Arguments travel as JSON, so functions and other non-JSON values never reach the shell.
  return R"JS((() => {
  const token = ")JS" + token + R"JS(";
  const trusted = window.top === window && location.protocol === "tvr:" && location.host === "localhost";
  const post = (message) => window.webkit.messageHandlers.)JS" + handler_name + R"JS(.postMessage(message);
  function invoke(cmd, args = {}, options) {
    try {
      return post({ cmd: String(cmd), args: JSON.parse(JSON.stringify(args ?? {})), token: trusted ? token : "" });
    } catch (error) {
      return Promise.reject(String(error && error.message || error));
    }
  }
  const internals = Object.freeze({ invoke });
  Object.defineProperty(window, "__TVR_INTERNALS__", { value: internals, enumerable: false });
  Object.defineProperty(window, "__TVR__", {
    value: Object.freeze({ core: Object.freeze({ invoke: (cmd, args, options) => internals.invoke(cmd, args, options) }) }),
    enumerable: false,
  });
})();)JS";
}

std::string string_property(JSCValue* object, const char* name) {
  if (!jsc_value_is_object(object)) return {};
  JSCValue* value = jsc_value_object_get_property(object, name);
  std::string text;
  if (jsc_value_is_string(value)) {
    char* raw = jsc_value_to_string(value);
    text = raw;
    g_free(raw);
  }
  g_object_unref(value);
  return text;
}

// An absent argument gives a default Argument, while a present one that is not a string gives kind
// other with empty text: for args {"n": 5}, n is other and m is the default.
commands::Argument read_argument(JSCValue* args, std::string_view name) {
  if (!jsc_value_is_object(args)) return {};
  const std::string key(name);
  if (!jsc_value_object_has_property(args, key.c_str())) return {};
  JSCValue* value = jsc_value_object_get_property(args, key.c_str());
  commands::Argument argument{.kind = commands::Argument::Kind::other, .text = {}};
  if (jsc_value_is_string(value)) {
    char* raw = jsc_value_to_string(value);
    argument = {.kind = commands::Argument::Kind::text, .text = raw};
    g_free(raw);
  }
  g_object_unref(value);
  return argument;
}

bool from_app_document(const Bridge& bridge, JSCValue* message) {
  const char* uri = webkit_web_view_get_uri(bridge.view);
  // The slash ends the host, so an address whose host merely begins with the app's host does not
  // match.
  const std::string app_prefix = std::string(config::app_origin) + "/";
  return uri != nullptr && std::string_view(uri).starts_with(app_prefix) &&
         string_property(message, "token") == bridge.token;
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  const auto& bridge = *static_cast<Bridge*>(data);
  const std::string command = string_property(message, "cmd");
  if (!from_app_document(bridge, message)) {
    webkit_script_message_reply_return_error_message(reply, ("command " + command + " not allowed for this page").c_str());
    return TRUE;
  }
  // A message that is not an object has already been refused, since its token reads as empty. The
  // reader borrows args, so args is released only after dispatch.
  JSCValue* args = jsc_value_is_object(message) ? jsc_value_object_get_property(message, "args") : nullptr;
  const auto reader = [args](std::string_view name) { return read_argument(args, name); };
  const commands::Outcome outcome = commands::dispatch(command, reader, bridge.response_key, bridge.opener);
  if (args != nullptr) g_object_unref(args);

  if (const auto* resolved = std::get_if<commands::Resolved>(&outcome)) {
    JSCContext* context = jsc_value_get_context(message);
    JSCValue* result = jsc_value_new_from_json(context, resolved->json.c_str());
    webkit_script_message_reply_return_value(reply, result);
    g_object_unref(result);
  } else if (const auto* rejected = std::get_if<commands::Rejected>(&outcome)) {
    webkit_script_message_reply_return_error_message(reply, rejected->message.c_str());
  } else {
    webkit_script_message_reply_return_error_message(reply, ("command " + command + " not found").c_str());
  }
  return TRUE;
}

std::string random_token() {
  gchar* uuid = g_uuid_string_random();
  std::string token = uuid;
  g_free(uuid);
  return token;
}

}  // namespace

void install_bridge(WebKitUserContentManager* content, WebKitWebView* view, std::string_view response_key,
                    commands::Opener opener) {
  // Lives as long as the process: the window and its view are never torn down before exit.
  auto* bridge = new Bridge{view, std::string(response_key), random_token(), std::move(opener)};
  // Connected before the name is registered, so that no message can arrive without a listener.
  g_signal_connect(content, (std::string("script-message-with-reply-received::") + handler_name).c_str(),
                   G_CALLBACK(on_message), bridge);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, handler_name, nullptr);

  const std::string source = bridge_script(bridge->token);
  WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  // The content manager keeps its own reference to the script.
  webkit_user_script_unref(script);
}

}  // namespace tvr::shell
