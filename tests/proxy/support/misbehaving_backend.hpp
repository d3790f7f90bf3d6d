#pragma once

// A backend that misbehaves as real networks do, chosen by request path:
//   /api/ok         replies 200 "ok" at once
//   /api/stall      reads the request and never replies (until the proxy closes the connection)
//   /api/trickle    sends a reply head, then one body byte every 100 ms, never finishing
//   /api/slow-read  reads the body 16 kB at a time with pauses, as a slow network takes an
//                   upload, then replies 200 with the number of bytes it read
//   /api/big/N      replies 200 with N bytes
// It records what arrived and when the proxy closed each connection.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "upstream_server.hpp"

namespace tvr::proxy::testing {

class MisbehavingBackend {
 public:
  MisbehavingBackend();

  std::string base() const { return server_.base(); }
  // Blocks until a request for `target` arrived; false when none did within `within`.
  bool wait_for_request(std::string_view target, std::chrono::milliseconds within) const;
  // Blocks until the proxy closed the connection of a request for `target`; false when it was
  // still open after `within`.
  bool wait_for_close(std::string_view target, std::chrono::milliseconds within) const;
  std::size_t requests(std::string_view target) const;

  struct Record;

 private:
  std::shared_ptr<Record> record_;
  UpstreamServer server_;
};

}  // namespace tvr::proxy::testing
