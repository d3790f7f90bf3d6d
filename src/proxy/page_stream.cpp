/*
 * Moves an accepted socket onto the worker's own event loop and ends the connection either at once
 * or after a bounded drain.
 */
#include "page_stream.hpp"

#include <poll.h>

#include <array>

namespace tvr::proxy {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

tcp::socket moved_onto(asio::io_context& ioc, tcp::socket& accepted) {
  boost::system::error_code ec;
  // The protocol is asked for before release(), which detaches the descriptor from its old event
  // loop and leaves `accepted` without one.
  const auto bound = accepted.local_endpoint(ec);  // fails only for a connection already reset
  return tcp::socket(ioc, ec ? tcp::v4() : bound.protocol(), accepted.release());
}

}  // namespace

PageStream::PageStream(tcp::socket accepted) : socket_(moved_onto(ioc_, accepted)) {}

bool PageStream::wait_readable(std::chrono::milliseconds limit) {
  // A page that closes also makes the socket readable, so true does not promise a request.
  return !run(limit, [&](auto done) { socket_.async_wait(tcp::socket::wait_read, done); });
}

bool PageStream::closed_by_page() {
  // With a timeout of 0, poll only looks at the present state.
  pollfd watch{.fd = socket_.native_handle(), .events = POLLRDHUP, .revents = 0};
  return ::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

void PageStream::close_after_reply(std::chrono::milliseconds limit) {
  error_code ec;
  socket_.shutdown(tcp::socket::shutdown_send, ec);
  // One deadline covers the whole drain: each read gets just the time left, so a page that keeps
  // trickling bytes cannot extend it.
  const auto until = std::chrono::steady_clock::now() + limit;
  std::array<char, 16 * 1024> scrap;
  while (!ec) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left <= std::chrono::milliseconds::zero()) break;
    ec = run(left, [&](auto done) { socket_.async_read_some(asio::buffer(scrap), done); });
  }
  close();
}

void PageStream::close() {
  boost::system::error_code ignored;
  socket_.shutdown(tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
}

}  // namespace tvr::proxy
