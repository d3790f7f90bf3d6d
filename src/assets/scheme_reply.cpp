/*
 * Answers a URL with the first of its candidate keys that the lookup can read. The entry page is
 * the last candidate, so an unknown path still gets status 200, and 500 remains for when that page
 * cannot be read either.
 */
#include "tvr/assets/scheme_reply.hpp"

#include "tvr/assets/content_type.hpp"
#include "tvr/assets/request_path.hpp"
#include "tvr/assets/utf8_text.hpp"

namespace tvr::assets {
namespace {

std::vector<std::pair<std::string, std::string>> origin_headers() {
  return {{"Access-Control-Allow-Origin", std::string(app_origin)}};
}

}  // namespace

SchemeReply reply_to_scheme_request(std::string_view url, const LookupFn& lookup) {
  const std::string path = request_path(url);
  for (const std::string& key : candidate_keys(path)) {
    std::optional<std::string> body = lookup(key);
    if (!body) continue;
    // Tests the key that was found, not the requested path: "about" may have been served from
    // "/about.html".
    if (key.ends_with(".html")) *body = to_valid_utf8(*body);
    // Braced initialisers are evaluated left to right, so the type is determined before the body
    // is moved out.
    return {200, std::string(content_type_for(path, *body)), origin_headers(), std::move(*body)};
  }
  return {500, "text/plain", origin_headers(), "The asset store holds no entry page /index.html"};
}

}  // namespace tvr::assets
