#pragma once

#include <string_view>

namespace tvr::proxy {

// Whether a numeric IPv4 or IPv6 address belongs to this machine or its local networks: loopback,
// unspecified, link-local, private (RFC 1918, unique local) or shared (RFC 6598); IPv4-mapped
// addresses by their IPv4 part. Text that is no address counts as internal.
bool is_internal_address(std::string_view ip);

}  // namespace tvr::proxy
