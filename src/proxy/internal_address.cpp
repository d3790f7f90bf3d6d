/*
 * Tells whether an IP address belongs to this machine or a non-public network, with IPv4 checked
 * against prefixes and IPv6 through its own classes.
 */
#include "internal_address.hpp"

#include <boost/asio/ip/address.hpp>
#include <cstdint>
#include <string>

namespace tvr::proxy {

namespace {

bool is_internal_v4(const boost::asio::ip::address_v4& address) {
  const std::uint32_t bits = address.to_uint();
  const auto in = [bits](std::uint32_t network, int prefix) {
    // A shift by 32 is undefined, hence the case for prefix 0. For 12 the mask is 0xFFF00000, so
    // 0xAC1F0001 becomes 0xAC100000 and matches.
    const std::uint32_t mask = prefix == 0 ? 0 : ~std::uint32_t{0} << (32 - prefix);
    return (bits & mask) == network;
  };
  return in(0x00000000, 8)       // "this network", 0.0.0.0 reaches this machine
         || in(0x0A000000, 8)    // 10/8
         || in(0x64400000, 10)   // 100.64/10, shared address space
         || in(0x7F000000, 8)    // loopback
         || in(0xA9FE0000, 16)   // link-local
         || in(0xAC100000, 12)   // 172.16/12
         || in(0xC0A80000, 16);  // 192.168/16
}

}  // namespace

bool is_internal_address(std::string_view ip) {
  boost::system::error_code ec;
  const auto address = boost::asio::ip::make_address(std::string(ip), ec);
  // Text that is not an address counts as internal.
  if (ec) return true;
  if (address.is_v4()) return is_internal_v4(address.to_v4());
  const auto v6 = address.to_v6();
  // Unwrapped first, as the IPv6 tests below do not look at the embedded IPv4 address.
  if (v6.is_v4_mapped()) return is_internal_v4(boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6));
  const auto bytes = v6.to_bytes();
  return v6.is_loopback() || v6.is_unspecified() || v6.is_link_local() || v6.is_site_local()
         || (bytes[0] & 0xFE) == 0xFC;  // fc00::/7, unique local
}

}  // namespace tvr::proxy
