// Figures for the local API proxy, against a real upstream server on a loopback port.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <thread>
#include <vector>

#include "proxy_client.hpp"
#include "test_pki.hpp"
#include "upstream_server.hpp"

using namespace tvr::proxy;
using namespace tvr::proxy::testing;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int samples = 400;
constexpr int concurrent_clients = 8;
constexpr auto throughput_window = std::chrono::seconds(3);
constexpr auto slow_delay = std::chrono::seconds(2);
constexpr int reuse_calls = 20;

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

}  // namespace

int main() {
  // The proxy logs every request; tens of thousands of lines would drown the figures.
  const int quiet = ::open("/dev/null", O_WRONLY);
  ::dup2(quiet, STDERR_FILENO);
  ::close(quiet);

  UpstreamServer upstream([](const ReceivedRequest& request) {
    if (request.target.starts_with("/api/slow")) std::this_thread::sleep_for(slow_delay);
    return http_answer(200, {{"Content-Type", "application/json"}}, R"({"error_code":0,"list":[1,2,3]})");
  });
  const unsigned short port = start_test_proxy({.target = upstream.base()});

  // Latency: the web view keeps its connection to the proxy; the upstream closes after each answer.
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
    return kept_alive_answer(200, {{"Content-Type", "application/json"}}, R"({"error_code":0})");
  };
  report_reuse("http", UpstreamServer(keep_alive), "");
  const TestPki pki = make_test_pki();
  report_reuse("https", UpstreamServer(keep_alive, pki.server), pki.ca_pem);
  std::filesystem::remove_all(std::filesystem::path(pki.ca_file).parent_path());
  return 0;
}
