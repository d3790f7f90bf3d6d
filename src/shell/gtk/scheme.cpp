/*
 * Answers a custom scheme's requests from memory. Registration hands WebKit a heap copy of the
 * handler. Each request then calls that handler directly, wraps the returned body in a stream and
 * finishes with the reply's status, content type and headers.
 */
#include "shell/gtk/scheme.hpp"

#include <string>

namespace tvr::shell::gtk {
namespace {

void send_reply(WebKitURISchemeRequest* request, gpointer data) {
  // Borrowed from the registration, so one handler object serves all requests on the scheme and
  // any state it holds is shared between them.
  const auto& handler = *static_cast<SchemeHandler*>(data);
  assets::SchemeReply reply = handler(webkit_uri_scheme_request_get_uri(request));

  // The body moves into the stream without a copy; GBytes frees it with the string.
  auto* body = new std::string(std::move(reply.body));
  // The bytes point into the string's own buffer, so the string must stay unchanged until the free
  // function deletes it.
  GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                             [](gpointer data) { delete static_cast<std::string*>(data); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);

  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, reply.status, nullptr);
  webkit_uri_scheme_response_set_content_type(response, reply.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : reply.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
  // The response takes ownership of the headers, which is why they are not released with the
  // objects below.
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);

  // These drop only the local references; WebKit holds its own for as long as it is still reading
  // the body.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, std::string_view scheme, SchemeHandler handler) {
  const std::string name(scheme);
  webkit_web_context_register_uri_scheme(context, name.c_str(), send_reply, new SchemeHandler(std::move(handler)),
                                         [](gpointer data) { delete static_cast<SchemeHandler*>(data); });
  // Lets the page's fetches to the loopback proxy and its module scripts treat the app origin as secure.
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, name.c_str());
}

}  // namespace tvr::shell::gtk
