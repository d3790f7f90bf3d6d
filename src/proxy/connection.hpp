#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <optional>
#include <string>

namespace tvr::proxy {

// What every worker needs, fixed when the proxy starts.
struct WorkerSettings {
  std::optional<std::string> target;  // replaces proxy_target() when set
  std::string ca_pem;                 // the roots upstream certificates are verified against
  std::chrono::milliseconds idle_timeout;
};

// Serves the requests of one connection, one whole exchange after the other, until it closes.
void serve_connection(boost::asio::ip::tcp::socket socket, const WorkerSettings& settings);

}  // namespace tvr::proxy
