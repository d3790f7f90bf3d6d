#pragma once

// One page connection as its worker sees it: blocking steps, each ended by a deadline, so that a
// peer that stops half way never holds the worker.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <chrono>

namespace tvr::proxy {

class PageStream {
 public:
  using error_code = boost::system::error_code;

  // Takes the connection over onto an event loop of the calling worker.
  explicit PageStream(boost::asio::ip::tcp::socket accepted);
  PageStream(const PageStream&) = delete;
  PageStream& operator=(const PageStream&) = delete;

  // Waits until the page sends something or closes; false when it stayed silent for `limit`.
  bool wait_readable(std::chrono::milliseconds limit);

  // Bytes read past the message that the last read completed: the start of the next request.
  boost::beast::flat_buffer& buffer() { return buffer_; }

  // Each ends with boost::asio::error::timed_out when not done within `limit`; the connection
  // stays open so that a reply can still be written.
  template <class Parser>
  error_code read_header(Parser& parser, std::chrono::milliseconds limit) {
    return run(limit, [&](auto done) { boost::beast::http::async_read_header(socket_, buffer_, parser, done); });
  }
  template <class Parser>
  error_code read(Parser& parser, std::chrono::milliseconds limit) {
    return run(limit, [&](auto done) { boost::beast::http::async_read(socket_, buffer_, parser, done); });
  }
  template <class Message>
  error_code write(Message& message, std::chrono::milliseconds limit) {
    return run(limit, [&](auto done) { boost::beast::http::async_write(socket_, message, done); });
  }

  // Whether the page has closed its side; never blocks. A web view never half-closes a connection
  // that awaits a reply, so this means it gave up.
  bool closed_by_page();

  // Closes the connection at once.
  void close();

  // Closes after a reply that the page may still be sending a request body to: reads and drops
  // what comes until the page closes too, for at most `limit`, so that closing with unread bytes
  // does not reset the connection before the page has read the reply.
  void close_after_reply(std::chrono::milliseconds limit);

 private:
  // Starts an operation with `start(handler)` and runs it to its end or to the deadline, which
  // cancels it.
  template <class Start>
  error_code run(std::chrono::milliseconds limit, Start start) {
    error_code result = boost::asio::error::would_block;
    bool expired = false;
    timer_.expires_after(limit);
    timer_.async_wait([this, &expired](error_code ec) {
      if (ec) return;
      expired = true;
      socket_.cancel();
    });
    start([this, &result](error_code ec, auto&&...) {
      result = ec;
      timer_.cancel();
    });
    ioc_.restart();
    ioc_.run();
    return result && expired ? error_code(boost::asio::error::timed_out) : result;
  }

  boost::asio::io_context ioc_;
  boost::asio::ip::tcp::socket socket_;
  boost::asio::steady_timer timer_{ioc_};
  boost::beast::flat_buffer buffer_;
};

}  // namespace tvr::proxy
