#include "upstream.hpp"

#include <curl/curl.h>
#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <memory>

#include "app_config.hpp"
#include "gzip.hpp"
#include "header_rules.hpp"
#include "redact.hpp"
#include "redirect.hpp"

namespace tvr::proxy {

namespace {

using Slist = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;
using Url = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The status and headers of the last response head received (interim 1xx heads are replaced).
struct Received {
  unsigned status = 0;
  std::vector<Header> headers;
  bool head_complete = false;
  std::string body;

  const std::string* first(std::string_view name) const {
    const auto it = std::ranges::find_if(headers, [&](const Header& h) { return iequals(h.name, name); });
    return it == headers.end() ? nullptr : &it->value;
  }
};

using Clock = std::chrono::steady_clock;

// Why an exchange was ended from one of our callbacks.
enum class Stop { none, stalled, page_gone, internal_address, too_large };

// One hop's transfer: what arrived and the watch over it.
struct Transfer {
  const UpstreamContext& context;
  bool refuse_internal;  // this hop may not connect to an internal address
  Received received;
  std::string connected_ip;
  Stop stop = Stop::none;
  // Bytes that moved either way, and when they last did.
  curl_off_t arrived = 0;
  curl_off_t moved = 0;
  Clock::time_point last_move = Clock::now();
};

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  auto& received = transfer.received;
  const std::string_view line(data, size * count);
  transfer.arrived += static_cast<curl_off_t>(line.size());
  if (line.starts_with("HTTP/")) {
    received = Received{};
    // "HTTP/1.1 200 OK": three digits after the first space.
    if (const auto space = line.find(' '); space != std::string_view::npos && line.size() >= space + 4) {
      const char* digits = line.data() + space + 1;
      unsigned status = 0;
      if (std::from_chars(digits, digits + 3, status).ptr == digits + 3) received.status = status;
    }
  } else if (trim(line).empty()) {
    received.head_complete = received.status >= 200;
  } else if ((line.front() == ' ' || line.front() == '\t') && !received.headers.empty()) {
    received.headers.back().value.append(" ").append(trim(line));  // obsolete line folding
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    received.headers.push_back({std::string(line.substr(0, colon)), std::string(trim(line.substr(colon + 1)))});
  }
  return size * count;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  transfer.arrived += static_cast<curl_off_t>(length);
  if (transfer.received.body.size() + length > transfer.context.limits.reply_body) {
    transfer.stop = Stop::too_large;
    return 0;  // ends the transfer with a write error
  }
  transfer.received.body.append(data, length);
  return length;
}

// The send buffer of upstream connections. The system lets it grow to megabytes, into which an
// upload vanishes at once, to leave at the network's pace unseen by the stall rule below. This
// one (the system doubles it) drains within the stall limit down to about 13 kB/s, and lets
// through 2.5 MB/s at 100 ms round trip.
constexpr int upload_buffer = 128 * 1024;

int on_socket(void*, curl_socket_t socket, curlsocktype purpose) {
  if (purpose == CURLSOCKTYPE_IPCXN) ::setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &upload_buffer, sizeof upload_buffer);
  return CURL_SOCKOPT_OK;
}

// Called by the client every second or sooner while the transfer runs; non-zero ends it.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
  auto& transfer = *static_cast<Transfer*>(user);
  if (transfer.context.page_gone && transfer.context.page_gone()) {
    transfer.stop = Stop::page_gone;
    return 1;
  }
  // A low-speed limit: the client's own averages over several seconds and counts whole seconds;
  // this one ends an exchange once nothing at all has moved for the stall limit.
  const auto now = Clock::now();
  if (const curl_off_t moved = transfer.arrived + uploaded; moved != transfer.moved) {
    transfer.moved = moved;
    transfer.last_move = now;
  } else if (now - transfer.last_move >= transfer.context.limits.upstream_stall) {
    transfer.stop = Stop::stalled;
    return 1;
  }
  return 0;
}

// Called once connected (or on a reused connection), before the request is sent.
int on_connected(void* user, char* primary_ip, char*, int, int) {
  auto& transfer = *static_cast<Transfer*>(user);
  transfer.connected_ip = primary_ip;
  if (transfer.refuse_internal && transfer.context.is_internal(transfer.connected_ip)) {
    transfer.stop = Stop::internal_address;
    return CURL_PREREQFUNC_ABORT;
  }
  return CURL_PREREQFUNC_OK;
}

bool has_header(const std::vector<Header>& headers, std::string_view name) {
  return std::ranges::any_of(headers, [&](const Header& h) { return iequals(h.name, name); });
}

void drop_headers(std::vector<Header>& headers, std::initializer_list<std::string_view> names) {
  std::erase_if(headers, [&](const Header& h) {
    return std::ranges::any_of(names, [&](std::string_view name) { return iequals(h.name, name); });
  });
}

Slist header_list(const std::vector<Header>& headers) {
  Slist list(nullptr, &curl_slist_free_all);
  const auto add = [&](const std::string& line) { list.reset(curl_slist_append(list.release(), line.c_str())); };
  for (const Header& h : headers) add(h.value.empty() ? h.name + ";" : h.name + ": " + h.value);  // "Name;" sends an empty value
  // What the client adds itself when the page did not send it. Content-Type and Expect are
  // blanked so that the client does not invent a form type or a 100-continue wait for bodies.
  if (!has_header(headers, "Accept-Encoding")) add("Accept-Encoding: gzip");
  if (!has_header(headers, "Content-Type")) add("Content-Type:");
  if (!has_header(headers, "Expect")) add("Expect:");
  return list;
}

// The named parts of `url`, each followed by "|"; empty when it does not parse.
std::string url_parts(const std::string& url, std::initializer_list<CURLUPart> parts) {
  Url parsed(curl_url(), &curl_url_cleanup);
  if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
  std::string out;
  for (const auto part : parts) {
    char* text = nullptr;
    if (curl_url_get(parsed.get(), part, &text, CURLU_DEFAULT_PORT) == CURLUE_OK) {
      out.append(text).push_back('|');
      curl_free(text);
    }
  }
  return out;
}

std::string origin_of(const std::string& url) { return url_parts(url, {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}); }

bool is_downgrade(const std::string& from, const std::string& to) {
  return iequals(url_parts(from, {CURLUPART_SCHEME}), "https|") && !iequals(url_parts(to, {CURLUPART_SCHEME}), "https|");
}

// The client's description of a failure, on one line and without URL queries.
std::string describe(CURLcode code, const char* error_buffer) {
  std::string text = strip_queries(*error_buffer != '\0' ? error_buffer : curl_easy_strerror(code));
  std::ranges::replace_if(text, [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return text;
}

bool is_gzip(const std::string* coding) {
  if (coding == nullptr) return false;
  const auto value = trim(*coding);
  return iequals(value, "gzip") || iequals(value, "x-gzip");
}

// The failure of a transfer that one of our callbacks ended.
std::string describe(Stop stop, const Transfer& transfer) {
  const Limits& limits = transfer.context.limits;
  switch (stop) {
    case Stop::stalled:
      return "upstream stalled: nothing sent or received for " + duration_text(limits.upstream_stall);
    case Stop::page_gone:
      return "cancelled: the page closed its connection";
    case Stop::internal_address:
      return "redirect to an internal address refused: " + transfer.connected_ip;
    case Stop::too_large:
      return "reply body larger than " + std::to_string(limits.reply_body) + " bytes";
    case Stop::none:
      break;
  }
  return {};
}

struct Hop {
  CURLcode code = CURLE_OK;
  Stop stop = Stop::none;
  Received received;
  std::string connected_ip;
  std::optional<std::string> redirect_url;
  std::string failure;  // the description when code is not CURLE_OK
};

Hop perform(CURL* easy, const UpstreamRequest& request, const UpstreamContext& context, bool refuse_internal,
            std::chrono::milliseconds time_left) {
  curl_easy_reset(easy);
  Hop hop;
  Transfer transfer{.context = context, .refuse_internal = refuse_internal};
  char error_buffer[CURL_ERROR_SIZE] = "";
  const Slist headers = header_list(request.headers);
  curl_blob roots{const_cast<char*>(context.ca_pem.data()), context.ca_pem.size(), CURL_BLOB_NOCOPY};

  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);  // the target goes upstream byte for byte
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 30L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<std::int64_t>(1, time_left.count())));
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);   // redirects are followed below, by our rules
  curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);  // only gzip is decoded, by us
  curl_easy_setopt(easy, CURLOPT_PROXY, "");            // the environment's proxy variables are ignored
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);      // no system store, only the roots given
  curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &roots);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error_buffer);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &on_header);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &on_body);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &on_progress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &on_connected);
  curl_easy_setopt(easy, CURLOPT_PREREQDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, &on_socket);
  if (!has_header(request.headers, "User-Agent")) {
    static const std::string agent = std::string(config::package_name) + "/" + std::string(config::version);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());
  }
  if (request.method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else {
    if (!request.body.empty()) {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    }
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }

  hop.code = curl_easy_perform(easy);
  if (hop.code == CURLE_OK && !transfer.received.head_complete) hop.code = CURLE_WEIRD_SERVER_REPLY;
  if (hop.code != CURLE_OK) {
    hop.failure = transfer.stop != Stop::none ? describe(transfer.stop, transfer) : describe(hop.code, error_buffer);
  }
  hop.stop = transfer.stop;
  hop.received = std::move(transfer.received);
  hop.connected_ip = std::move(transfer.connected_ip);
  if (char* location = nullptr; curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
    hop.redirect_url = location;
  }
  // The handle outlives this call; it must not keep pointers to the locals above.
  curl_easy_reset(easy);
  return hop;
}

}  // namespace

std::expected<UpstreamResponse, TransportFailure> send_upstream(UpstreamRequest request, const UpstreamContext& context) {
  // Every hop starts from a reset client (no headers or options carried over); its kept-alive
  // connections stay. The client goes back to the pool before the response is relayed, so the
  // page's next call can take it.
  const ClientPool::Lease easy = context.clients.lease();
  if (!easy) return std::unexpected(TransportFailure{"cannot create an HTTP client"});

  const auto deadline = Clock::now() + context.limits.upstream_exchange;
  bool target_is_internal = false;  // judged by the address the first hop connected to
  for (int followed = 0;; ++followed) {
    const auto time_left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    Hop hop = perform(easy.get(), request, context, followed > 0 && !target_is_internal, time_left);
    if (followed == 0) target_is_internal = context.is_internal(hop.connected_ip);
    if (hop.stop == Stop::page_gone || !hop.received.head_complete) {
      return std::unexpected(TransportFailure{std::move(hop.failure), hop.stop == Stop::page_gone});
    }

    const auto next_method = hop.redirect_url ? redirect_method(hop.received.status, request.method) : std::nullopt;
    if (next_method) {
      if (followed == max_redirects) {
        return std::unexpected(TransportFailure{"too many redirects: more than " + std::to_string(max_redirects)});
      }
      if (is_downgrade(request.url, *hop.redirect_url)) {
        return std::unexpected(TransportFailure{"redirect from https to http refused"});
      }
      if (*next_method != request.method) {
        // The body is not sent again, and neither are the headers that describe it.
        request.body.clear();
        drop_headers(request.headers, {"Content-Type", "Content-Encoding", "Transfer-Encoding"});
      }
      if (origin_of(*hop.redirect_url) != origin_of(request.url)) {
        // Credentials meant for one site are not handed to another.
        drop_headers(request.headers, {"Authorization", "Cookie", "Proxy-Authorization"});
      }
      request.method = *next_method;
      request.url = std::move(*hop.redirect_url);
      continue;
    }

    UpstreamResponse response{.status = hop.received.status};
    if (const std::string* type = hop.received.first("Content-Type")) response.content_type = *type;
    if (hop.code != CURLE_OK) {
      response.body_error = std::move(hop.failure);
    } else if (is_gzip(hop.received.first("Content-Encoding")) && !hop.received.body.empty()) {
      if (auto decoded = gunzip(hop.received.body, context.limits.reply_body)) {
        response.body = std::move(*decoded);
      } else {
        response.body_error = std::move(decoded.error());
      }
    } else {
      response.body = std::move(hop.received.body);
    }
    return response;
  }
}

}  // namespace tvr::proxy
