// The Content-Security-Policy sent with every app-scheme reply: the client's own scripts and
// style sheets, pictures and media of the backend, calls to the proxy, the backend site in
// the web-page screen's frame, and nothing else.
#pragma once

#include <string>
#include <string_view>

namespace tvr::shell {

// `backend_base` is the upstream base of this run: the built-in one or TVR_PROXY_TARGET.
std::string content_security_policy(std::string_view backend_base);

// "scheme://host[:port]" of an http or https address; empty for anything else, so that no
// text from the environment ever reaches the policy unchecked.
std::string web_origin(std::string_view url);

}  // namespace tvr::shell
