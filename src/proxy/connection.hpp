#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client_pool.hpp"
#include "limits.hpp"

namespace tvr::proxy {

// What every worker needs, fixed when the proxy starts listening.
struct WorkerSettings {
  std::optional<std::string> target;  // replaces proxy_target() when set
  std::string ca_pem;                 // the roots upstream certificates are verified against
  Limits limits;
  unsigned short port;                  // the one listened on: requests must name it in Host
  std::shared_ptr<ClientPool> clients;  // the upstream clients all workers draw on
  std::function<bool(std::string_view ip)> is_internal;
};

// Serves the requests of one connection, one whole exchange after the other, until it closes.
void serve_connection(boost::asio::ip::tcp::socket socket, const WorkerSettings& settings);

}  // namespace tvr::proxy
