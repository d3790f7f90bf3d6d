// Figures for the local API proxy, against a real upstream server on a loopback port, and how
// long a worker stays held by peers that stop half way.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <boost/asio/write.hpp>
#include <filesystem>
#include <functional>
#include <future>
#include <limits>
#include <thread>
#include <vector>

#include "misbehaving_backend.hpp"
#include "proxy_client.hpp"
#include "test_pki.hpp"
#include "upstream_server.hpp"

using namespace tvr::proxy;
using namespace tvr::proxy::testing;
using Clock = std::chrono::steady_clock;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

constexpr int samples = 400;
constexpr int concurrent_clients = 8;
constexpr auto throughput_window = std::chrono::seconds(3);
constexpr auto slow_delay = std::chrono::seconds(2);
constexpr int reuse_calls = 20;
// Longer than every limit of the proxy: a worker held this long counts as held for good.
constexpr auto give_up = std::chrono::minutes(2);

const Outgoing small_post{.method = "POST",
                          .target = "/api/questions/list",
                          .headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"Country", "CN"}},
                          .body = "sid=s123&dno=17&page=1&size=20"};

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Spread {
  double median, p99;
};

Spread spread(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values[std::min(values.size() - 1, values.size() * 99 / 100)]};
}

template <class Send>
std::vector<double> time_requests(int count, Send send) {
  std::vector<double> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const auto start = Clock::now();
    send();
    out.push_back(millis(Clock::now() - start));
  }
  return out;
}

// Calls one after another, each on a new client connection as the web view opens them, against an
// upstream that keeps its connections open: the upstream connections they cost and their latency.
void report_reuse(const char* scheme, const UpstreamServer& upstream, const std::string& extra_ca_pem) {
  const unsigned short port = start_test_proxy({.extra_ca_pem = extra_ca_pem, .target = upstream.base()});
  const Spread took = spread(time_requests(reuse_calls, [&] { ask(port, small_post); }));
  std::printf("  %-5s upstream connections per %d calls: %zu  (a call on a new client connection: median %.3f ms  "
              "p99 %.3f ms)\n",
              scheme, reuse_calls, upstream.connections(), took.median, took.p99);
}

// One peer that stops half way: `begin` sets it up on a connection to the proxy on `port` and
// returns that connection, which the page then never reads; with `page_leaves` the page closes it
// once the backend has the request.
struct Stall {
  const char* name;
  std::function<tcp::socket(asio::io_context&, unsigned short port)> begin;
  bool page_leaves = false;
};

std::string request(std::string_view line, unsigned short port, std::string_view rest = "\r\n") {
  return std::string(line) + " HTTP/1.1\r\nHost: " + own_host(port) + "\r\nConnection: close\r\n" + std::string(rest);
}

// Seconds during which the only worker of a proxy with the application's limits stays held by
// `stall`: until a normal call on another connection is replied to by the backend instead of being
// refused as busy.
double seconds_held(const Stall& stall, const MisbehavingBackend& backend) {
  const unsigned short port = start_test_proxy({.max_workers = 1, .target = backend.base()});
  asio::io_context ioc;
  tcp::socket held = stall.begin(ioc, port);
  if (stall.page_leaves) {
    backend.wait_for_request("/api/stall", std::chrono::seconds(10));
    held.close();
  }
  const auto start = Clock::now();
  while (ask(port, {.target = "/api/ok"}).result_int() != 200) {
    if (Clock::now() - start > give_up) return std::numeric_limits<double>::infinity();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// How long a worker stays held by each kind of peer that stops half way, all measured at once.
void report_worker_holds() {
  const MisbehavingBackend backend;
  const auto sending = [](std::function<std::string(unsigned short)> bytes) {
    return [bytes](asio::io_context& ioc, unsigned short port) { return connect_raw(ioc, port, bytes(port)); };
  };
  const std::string upload(1024 * 1024, 'u');
  const Stall stalls[] = {
      {"half a head", sending([](unsigned short port) { return "GET /api/ok HTTP/1.1\r\nHost: " + own_host(port) + "\r\n"; })},
      {"stalled body", sending([](unsigned short port) { return request("POST /api/ok", port, "Content-Length: 100\r\n\r\nonly ten b"); })},
      {"stalled backend", sending([](unsigned short port) { return request("GET /api/stall", port); })},
      {"page gave up", sending([](unsigned short port) { return request("GET /api/stall", port); }), true},
      {"reply never read",
       [](asio::io_context& ioc, unsigned short port) {
         tcp::socket socket(ioc);
         socket.open(tcp::v4());
         socket.set_option(asio::socket_base::receive_buffer_size(16 * 1024));
         socket.connect({asio::ip::make_address("127.0.0.1"), port});
         asio::write(socket, asio::buffer(request("GET /api/big/" + std::to_string(6 * 1024 * 1024), port)));
         return socket;
       }},
      {"1 MiB upload the backend reads slowly (replied to, not cut)",
       sending([&](unsigned short port) {
         return request("POST /api/slow-read", port, "Content-Length: " + std::to_string(upload.size()) + "\r\n\r\n" + upload);
       })},
  };
  std::vector<std::future<double>> held;
  for (const Stall& stall : stalls) held.push_back(std::async(std::launch::async, [&] { return seconds_held(stall, backend); }));
  std::printf("worker held, with the application's limits:");
  const char* separator = " ";
  for (std::size_t i = 0; i < held.size(); ++i, separator = ", ") std::printf("%s%s %.1f s", separator, stalls[i].name, held[i].get());
  std::printf("\n");
}

}  // namespace

int main() {
  // The proxy logs every request; tens of thousands of lines would drown the figures.
  const int quiet = ::open("/dev/null", O_WRONLY);
  ::dup2(quiet, STDERR_FILENO);
  ::close(quiet);

  UpstreamServer upstream([](const ReceivedRequest& request) {
    if (request.target.starts_with("/api/slow")) std::this_thread::sleep_for(slow_delay);
    return http_reply(200, {{"Content-Type", "application/json"}}, R"({"error_code":0,"list":[1,2,3]})");
  });
  const unsigned short port = start_test_proxy({.target = upstream.base()});

  // Latency: the web view keeps its connection to the proxy; the upstream closes after each reply.
  ProxyConnection kept(port);
  time_requests(20, [&] { kept.send(small_post); });
  const Spread via_proxy = spread(time_requests(samples, [&] { kept.send(small_post); }));
  const Spread direct = spread(time_requests(samples, [&] { ask(upstream.port(), small_post); }));
  std::printf("small POST, %d samples\n", samples);
  std::printf("  direct to upstream   median %.3f ms  p99 %.3f ms\n", direct.median, direct.p99);
  std::printf("  through the proxy    median %.3f ms  p99 %.3f ms\n", via_proxy.median, via_proxy.p99);
  std::printf("  ratio proxy/direct   median %.2f  p99 %.2f\n", via_proxy.median / direct.median,
              via_proxy.p99 / direct.p99);

  // Throughput: concurrent clients, each on its own kept-alive connection.
  std::atomic<long> done{0};
  const auto until = Clock::now() + throughput_window;
  std::vector<std::thread> clients;
  for (int i = 0; i < concurrent_clients; ++i) {
    clients.emplace_back([&] {
      ProxyConnection connection(port);
      while (Clock::now() < until) {
        connection.send(small_post);
        done.fetch_add(1);
      }
    });
  }
  for (auto& client : clients) client.join();
  std::printf("throughput, %d concurrent clients for %lld s: %.0f requests/s\n", concurrent_clients,
              static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(throughput_window).count()),
              static_cast<double>(done.load()) / std::chrono::duration<double>(throughput_window).count());

  // A fast request while a slow one (2 s upstream delay) is in flight on another connection.
  const std::size_t before = upstream.requests().size();
  const auto slow_start = Clock::now();
  auto slow = std::async(std::launch::async, [&] {
    ask(port, {.target = "/api/slow"});
    return Clock::now() - slow_start;
  });
  upstream.wait_for_requests(before + 1);
  ProxyConnection other(port);
  const Spread during = spread(time_requests(20, [&] { other.send(small_post); }));
  const bool slow_still_running = slow.wait_for(std::chrono::seconds(0)) == std::future_status::timeout;
  const double slow_ms = millis(slow.get());
  std::printf("fast request while a %lld s request is in flight: median %.3f ms  p99 %.3f ms "
              "(slow one still in flight afterwards: %s; it took %.0f ms)\n",
              static_cast<long long>(slow_delay.count()), during.median, during.p99, slow_still_running ? "yes" : "no",
              slow_ms);

  std::printf("connection reuse, %d calls one after another, each on a new client connection\n", reuse_calls);
  const auto keep_alive = [](const ReceivedRequest&) {
    return kept_alive_reply(200, {{"Content-Type", "application/json"}}, R"({"error_code":0})");
  };
  report_reuse("http", UpstreamServer(keep_alive), "");
  const TestPki pki = make_test_pki();
  report_reuse("https", UpstreamServer(keep_alive, pki.server), pki.ca_pem);
  std::filesystem::remove_all(std::filesystem::path(pki.ca_file).parent_path());

  report_worker_holds();
  return 0;
}
