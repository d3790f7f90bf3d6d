/*
 * Plays an HTTP server whose behaviour depends on the request path, and keeps a log that tests can
 * wait on. serve handles one connection: it reads the head, logs the target as arrived, acts out
 * the path, then reads until the connection ends and logs the target as closed. The server's
 * handler and the test's calls meet in Record, whose mutex guards both lists.
 */
#include "misbehaving_backend.hpp"

#include <boost/asio/read_until.hpp>
#include <boost/asio/write.hpp>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "header_rules.hpp"

namespace tvr::proxy::testing {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using namespace std::chrono_literals;

struct MisbehavingBackend::Record {
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::vector<std::string> arrived;
  std::vector<std::string> closed;

  // The member pointer picks the list, arrived or closed. All waiters are woken because they share
  // one condition variable while waiting for different lists and targets.
  void add(std::vector<std::string> Record::*list, std::string target) {
    {
      const std::lock_guard lock(mutex);
      (this->*list).push_back(std::move(target));
    }
    changed.notify_all();
  }

  bool wait(std::vector<std::string> Record::*list, std::string_view target, std::chrono::milliseconds within) const {
    std::unique_lock lock(mutex);
    // Entries are never removed, so a target logged before the call succeeds at once, and a second
    // wait for the same target is met by the first entry.
    return changed.wait_for(lock, within, [&] { return std::ranges::count((this->*list), target) > 0; });
  }
};

namespace {

// At most 16384 bytes per 20 ms pause, which caps an upload at about 800 kB a second.
constexpr std::size_t slow_piece = 16 * 1024;
constexpr auto slow_pause = 20ms;
constexpr auto trickle_pause = 100ms;

struct Head {
  std::string target;
  std::size_t content_length = 0;
};

// Reads a request head; `rest` receives the bytes read past it.
std::optional<Head> read_head(tcp::socket& socket, std::string& rest) {
  boost::system::error_code ec;
  // read_until may take in more than the head; end counts the bytes through the blank line, and
  // what follows is the start of the body.
  const std::size_t end = asio::read_until(socket, asio::dynamic_buffer(rest), "\r\n\r\n", ec);
  if (ec) return std::nullopt;
  const std::string head = rest.substr(0, end);
  rest.erase(0, end);
  Head parsed;
  const auto first_space = head.find(' ');
  // For "GET /api/ok HTTP/1.1" the spaces are at 3 and 11, which gives 7 characters from position
  // 4.
  parsed.target = head.substr(first_space + 1, head.find(' ', first_space + 1) - first_space - 1);
  for (std::size_t at = head.find("\r\n"); at != std::string::npos; at = head.find("\r\n", at + 2)) {
    const std::string_view line = std::string_view(head).substr(at + 2, head.find("\r\n", at + 2) - at - 2);
    const auto colon = line.find(':');
    if (colon != std::string_view::npos && iequals(line.substr(0, colon), "Content-Length")) {
      parsed.content_length = std::stoul(std::string(line.substr(colon + 1)));
    }
  }
  return parsed;
}

// Reads and drops what comes until the connection closes.
void until_closed(tcp::socket& socket) {
  std::array<char, 4096> scrap;
  boost::system::error_code ec;
  while (!ec) socket.read_some(asio::buffer(scrap), ec);
}

void send_reply(tcp::socket& socket, std::string_view body) {
  const std::string reply = http_reply(200, {{"Content-Type", "text/plain"}}, body);
  boost::system::error_code ec;
  asio::write(socket, asio::buffer(reply), ec);
}

// Serves one request per connection: later bytes are read and dropped. If no full head arrives,
// nothing is logged.
void serve(tcp::socket& socket, MisbehavingBackend::Record& record) {
  std::string rest;
  const auto head = read_head(socket, rest);
  if (!head) return;
  record.add(&MisbehavingBackend::Record::arrived, head->target);
  boost::system::error_code ec;
  if (head->target == "/api/stall") {
    until_closed(socket);
  } else if (head->target == "/api/trickle") {
    asio::write(socket, asio::buffer(std::string("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n")), ec);
    // Content-Length isn't checked here; the loop ends when a write fails, which is how the peer's
    // closing shows.
    while (!ec) {
      std::this_thread::sleep_for(trickle_pause);
      asio::write(socket, asio::buffer("t", 1), ec);
    }
  } else if (head->target == "/api/slow-read") {
    // Body bytes that came with the head count as read; otherwise the loop would wait for bytes
    // that never come. With 1000 of 40000 bytes already here, the other 39000 take at least three
    // reads.
    std::size_t read = rest.size();
    std::vector<char> piece(slow_piece);
    while (!ec && read < head->content_length) {
      std::this_thread::sleep_for(slow_pause);
      read += socket.read_some(asio::buffer(piece), ec);
    }
    if (!ec) send_reply(socket, std::to_string(read));
  } else if (head->target.starts_with("/api/big/")) {
    send_reply(socket, std::string(std::stoul(head->target.substr(9)), 'b'));
  } else {
    send_reply(socket, "ok");
  }
  until_closed(socket);
  record.add(&MisbehavingBackend::Record::closed, head->target);
}

}  // namespace

// The handler holds its own shared pointer to the record, so the record lives as long as the
// handler does.
MisbehavingBackend::MisbehavingBackend()
    : record_(std::make_shared<Record>()),
      // A small receive buffer, so that an upload is taken at the pace of the reads.
      server_([record = record_](tcp::socket& socket) { serve(socket, *record); }, Listen{.receive_buffer = 16 * 1024}) {}

bool MisbehavingBackend::wait_for_request(std::string_view target, std::chrono::milliseconds within) const {
  return record_->wait(&Record::arrived, target, within);
}

bool MisbehavingBackend::wait_for_close(std::string_view target, std::chrono::milliseconds within) const {
  return record_->wait(&Record::closed, target, within);
}

// Counts repeats too and doesn't wait, so a request still on its way is missed.
std::size_t MisbehavingBackend::requests(std::string_view target) const {
  const std::lock_guard lock(record_->mutex);
  return static_cast<std::size_t>(std::ranges::count(record_->arrived, target));
}

}  // namespace tvr::proxy::testing
