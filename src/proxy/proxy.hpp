#pragma once

// The local API proxy: an HTTP/1.1 listener on the loopback interface that forwards "/api/" and
// "/wxcx/" requests of the web client to the backend and relays the replies with CORS headers.

#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "response.hpp"
#include "app_config.hpp"
#include "header_rules.hpp"
#include "internal_address.hpp"
#include "limits.hpp"
#include "routing.hpp"

namespace tvr::proxy {

// The upstream base: TVR_PROXY_TARGET exactly as set (even empty) when it is valid UTF-8, else the
// built-in backend base.
std::string proxy_target();

struct ProxyOptions {
  std::string host = "127.0.0.1";
  unsigned short port = config::proxy_port;  // 0 picks a free port (reported through on_listening)
  // Connections served at once, each on its own worker; past this they get a 503 error reply.
  std::size_t max_workers = 32;
  Limits limits;
  // Tests only: PEM certificates trusted besides the built-in roots.
  std::string extra_ca_pem;
  // Tests only: the upstream base to use in place of proxy_target().
  std::optional<std::string> target;
  // Tests only: which connected addresses count as this machine's or its networks' (all test
  // servers are on loopback).
  std::function<bool(std::string_view ip)> is_internal = is_internal_address;
  // Called on the listener thread with the bound port once the proxy accepts connections.
  std::function<void(unsigned short port)> on_listening;
  // Called on the listener thread, after the listen-failure line, when it cannot listen.
  // Exactly one of the two is called: the shell waits for it before its page loads.
  std::function<void()> on_listen_failed;
};

// Starts the listener thread and returns at once; fails only when the thread cannot be created.
// A bind failure is reported on standard error by the thread itself, which then ends.
std::expected<void, std::string> start_proxy(const ProxyOptions& options = {});

}  // namespace tvr::proxy
