#include "proxy_client.hpp"

#include <future>

namespace tvr::proxy::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

unsigned short start_test_proxy(ProxyOptions options) {
  auto listening = std::make_shared<std::promise<unsigned short>>();
  auto port = listening->get_future();
  options.port = 0;
  options.on_listening = [listening](unsigned short bound) { listening->set_value(bound); };
  if (auto started = start_proxy(options); !started) throw std::runtime_error(started.error());
  return port.get();
}

std::string own_host(unsigned short port) { return "127.0.0.1:" + std::to_string(port); }

ProxyConnection::ProxyConnection(unsigned short port) : port_(port) {
  socket_.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
}

Reply ProxyConnection::send(const Outgoing& request) {
  http::request<http::string_body> message;
  message.method_string(request.method);
  message.target(request.target);
  message.version(11);
  for (const Header& header : request.headers) message.insert(header.name, header.value);
  if (message.count(http::field::host) == 0) message.set(http::field::host, own_host(port_));
  if (!request.body.empty()) {
    message.body() = request.body;
    message.prepare_payload();
  }
  http::write(socket_, message);
  Reply reply;
  http::read(socket_, buffer_, reply);
  return reply;
}

Reply ask(unsigned short port, const Outgoing& request) { return ProxyConnection(port).send(request); }

std::vector<Header> header_list(const Reply& reply) {
  std::vector<Header> out;
  for (const auto& field : reply) {
    out.push_back({std::string(field.name_string().data(), field.name_string().size()),
                   std::string(field.value().data(), field.value().size())});
  }
  return out;
}

}  // namespace tvr::proxy::testing
