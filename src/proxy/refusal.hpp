#pragma once

#include <boost/asio/ip/tcp.hpp>

namespace tvr::proxy {

// Sends a connection past the worker limit a 503 error reply and closes it, asynchronously
// on the socket's executor so that the listener thread never blocks on it.
void refuse_connection(boost::asio::ip::tcp::socket socket);

}  // namespace tvr::proxy
