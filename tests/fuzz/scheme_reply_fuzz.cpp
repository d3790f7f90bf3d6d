// Fuzzes the app-scheme mapping with arbitrary URLs and file bodies, checking
// the properties every reply must have, not only the absence of crashes.
#include "tvr/assets/content_type.hpp"
#include "tvr/assets/request_path.hpp"
#include "tvr/assets/scheme_reply.hpp"
#include "tvr/assets/utf8_text.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

void require(bool holds) {
  if (!holds) __builtin_trap();
}

bool is_valid_utf8(const std::string& text) { return tvr::assets::to_valid_utf8(text) == text; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tvr::assets;
  FuzzedDataProvider input(data, size);
  // Bit i of the input's last byte says whether the i-th key asked for holds a file.
  const auto present = input.ConsumeIntegral<std::uint8_t>();
  const std::string url = input.ConsumeRandomLengthString(1024);
  const std::string body = input.ConsumeRemainingBytesAsString();

  const std::string path = request_path(url);
  require(is_valid_utf8(path));

  std::vector<std::string> asked;
  const SchemeReply reply = reply_to_scheme_request(url, [&](std::string_view key) -> std::optional<std::string> {
    asked.emplace_back(key);
    if (((present >> (asked.size() - 1)) & 1) == 0) return std::nullopt;
    return body;
  });

  const auto keys = candidate_keys(path);
  require(!asked.empty() && asked.size() <= keys.size());
  for (std::size_t i = 0; i < asked.size(); ++i) require(asked[i] == keys[i]);
  require(reply.headers.size() == 1 && reply.headers[0].first == "Access-Control-Allow-Origin" &&
          reply.headers[0].second == "tvr://localhost");

  if ((present & 0x0f) == 0) {
    require(reply.status == 500 && reply.content_type == "text/plain" && asked.size() == keys.size());
    return 0;
  }
  require(reply.status == 200);
  require(((present >> (asked.size() - 1)) & 1) == 1);
  if (asked.back().ends_with(".html")) {
    require(is_valid_utf8(reply.body));
  } else {
    require(reply.body == body);
  }
  require(reply.content_type == content_type_for(path, reply.body));
  if (path.ends_with(".svg")) require(reply.content_type == "image/svg+xml");
  return 0;
}
