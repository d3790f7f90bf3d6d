/*
 * Carries script messages from WebKit to a MessageHandler and its replies back to the page.
 * on_message turns the JavaScript object into a PageMessage, adding the document address asked for
 * at that moment, and passes it on with a callback that ends in post_reply. Nothing here judges
 * whether the page may call: address and token are only forwarded. A message that is not an object
 * still reaches the handler, with empty command and token.
 */
#include "shell/gtk/bridge.hpp"

#include <string>

namespace tvr::shell::gtk {
namespace {

struct Channel {
  MessageHandler handler;
  std::function<std::string()> document_url;
};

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

commands::Argument read_argument(JSCValue* args, std::string_view name) {
  if (args == nullptr || !jsc_value_is_object(args)) return {};
  const std::string key(name);
  // Reading an absent property would give undefined and so count as other; this test keeps a
  // missing argument apart from one of the wrong type.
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

// Holds the reply until the handler replies, which may be after the signal has returned.
void post_reply(WebKitScriptMessageReply* reply, JSCContext* context, const Reply& outcome) {
  if (outcome.kind == Reply::Kind::error) {
    webkit_script_message_reply_return_error_message(reply, outcome.text.c_str());
  } else {
    JSCValue* result = jsc_value_new_from_json(context, outcome.text.c_str());
    webkit_script_message_reply_return_value(reply, result);
    g_object_unref(result);
  }
  // Drops the two references taken in on_message, so the callback must run exactly once for each
  // message.
  webkit_script_message_reply_unref(reply);
  g_object_unref(context);
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  const auto& channel = *static_cast<Channel*>(data);
  JSCValue* args = jsc_value_is_object(message) ? jsc_value_object_get_property(message, "args") : nullptr;
  const PageMessage page_message{
      .document_url = channel.document_url(),
      .command = string_property(message, "cmd"),
      .token = string_property(message, "token"),
      .args = [args](std::string_view name) { return read_argument(args, name); },
  };
  // The signal only lends the context and the reply, so both are referenced to outlast it.
  auto* context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)));
  webkit_script_message_reply_ref(reply);
  channel.handler(page_message, [reply, context](const Reply& outcome) { post_reply(reply, context, outcome); });
  // The args reader in page_message borrows this value, so a handler that replies later must still
  // read its arguments before it returns.
  if (args != nullptr) g_object_unref(args);
  return TRUE;
}

}  // namespace

void install_bridge(WebKitUserContentManager* content, std::string_view handler_name, const std::string& script,
                    MessageHandler handler, std::function<std::string()> document_url) {
  // Lives as long as the process: the window and its view are never torn down before exit.
  auto* channel = new Channel{std::move(handler), std::move(document_url)};
  const std::string name(handler_name);
  // The signal detail must equal the registered name, and connecting first means no message is
  // missed.
  g_signal_connect(content, ("script-message-with-reply-received::" + name).c_str(), G_CALLBACK(on_message), channel);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, name.c_str(), nullptr);

  WebKitUserScript* user_script = webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, user_script);
  webkit_user_script_unref(user_script);
}

}  // namespace tvr::shell::gtk
