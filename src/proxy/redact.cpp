#include "redact.hpp"

namespace tvr::proxy {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Characters that close a quoted or bracketed URL in a message.
bool ends_url(char c) { return is_space(c) || c == '\'' || c == '"' || c == '`' || c == '>' || c == ')' || c == ']'; }

bool opens_url(char c) { return is_space(c) || c == '\'' || c == '"' || c == '`' || c == '<' || c == '(' || c == '['; }

}  // namespace

std::string strip_queries(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t token_start = 0;  // index in `out` where the current word began
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '?' && out.find('/', token_start) != std::string::npos) {
      while (i < text.size() && !ends_url(text[i])) ++i;
      if (i == text.size()) break;
      --i;  // let the closing character be copied on the next turn
      continue;
    }
    out.push_back(c);
    if (opens_url(c)) token_start = out.size();
  }
  return out;
}

}  // namespace tvr::proxy
