// The listener thread accepts connections and hands each to a worker thread of its own, so a slow
// or hung backend exchange delays only the connection it belongs to. Past the worker limit a
// connection is refused with a 503 error reply.

#include <curl/curl.h>

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "ca_bundle.hpp"
#include "connection.hpp"
#include "log.hpp"
#include "proxy.hpp"
#include "refusal.hpp"

namespace tvr::proxy {

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;

class Listener {
 public:
  Listener(std::shared_ptr<WorkerSettings> settings, std::size_t max_workers)
      : settings_(std::move(settings)), max_workers_(max_workers) {}

  void run(const ProxyOptions& options) {
    error_code ec;
    const auto endpoints = tcp::resolver(ioc_).resolve(options.host, std::to_string(options.port),
                                                       tcp::resolver::numeric_service, ec);
    if (!ec && endpoints.empty()) ec = asio::error::host_not_found;
    if (!ec) acceptor_.open(endpoints.begin()->endpoint().protocol(), ec);
    if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor_.bind(*endpoints.begin(), ec);
    if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
      log_line(concat("desktop proxy listen failed: ", ec.message()));
      return;
    }
    // Set before the first worker starts; read-only from then on.
    settings_->port = acceptor_.local_endpoint().port();
    if (options.on_listening) options.on_listening(settings_->port);
    accept_next();
    ioc_.run();
  }

 private:
  void accept_next() {
    acceptor_.async_accept([this](error_code ec, tcp::socket socket) {
      if (ec) {
        // Typically out of file descriptors: wait a little instead of spinning.
        retry_.expires_after(std::chrono::milliseconds(100));
        retry_.async_wait([this](error_code) { accept_next(); });
        return;
      }
      dispatch(std::move(socket));
      accept_next();
    });
  }

  void dispatch(tcp::socket accepted) {
    auto socket = std::make_shared<tcp::socket>(std::move(accepted));
    if (busy_->fetch_add(1) < max_workers_) {
      try {
        std::thread([socket, settings = std::shared_ptr<const WorkerSettings>(settings_), busy = busy_] {
          const std::unique_ptr<std::atomic<std::size_t>, void (*)(std::atomic<std::size_t>*)> release(
              busy.get(), [](std::atomic<std::size_t>* count) { count->fetch_sub(1); });
          try {
            serve_connection(std::move(*socket), *settings);
          } catch (const std::exception& error) {
            // One connection's failure must not take the application down.
            log_line(concat("proxy connection failed: ", error.what()));
          }
        }).detach();
        return;
      } catch (const std::system_error&) {
        // No thread to be had: refused like any connection past the limit.
      }
    }
    busy_->fetch_sub(1);
    refuse_connection(std::move(*socket));
  }

  asio::io_context ioc_;
  tcp::acceptor acceptor_{ioc_};
  asio::steady_timer retry_{ioc_};
  std::shared_ptr<WorkerSettings> settings_;
  std::size_t max_workers_;
  std::shared_ptr<std::atomic<std::size_t>> busy_ = std::make_shared<std::atomic<std::size_t>>(0);
};

}  // namespace

std::expected<void, std::string> start_proxy(const ProxyOptions& options) {
  static std::once_flag curl_ready;
  std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

  std::string ca_pem(builtin_ca_bundle());
  if (!options.extra_ca_pem.empty()) ca_pem.append("\n").append(options.extra_ca_pem);
  auto settings = std::make_shared<WorkerSettings>(WorkerSettings{.target = options.target,
                                                                 .ca_pem = std::move(ca_pem),
                                                                 .limits = options.limits,
                                                                 .port = options.port,
                                                                 .clients = std::make_shared<ClientPool>(),
                                                                 .is_internal = options.is_internal});
  try {
    std::thread([options, settings = std::move(settings)]() mutable {
      Listener(std::move(settings), options.max_workers).run(options);
    }).detach();
  } catch (const std::system_error& error) {
    return std::unexpected(std::string(error.what()));
  }
  return {};
}

}  // namespace tvr::proxy
