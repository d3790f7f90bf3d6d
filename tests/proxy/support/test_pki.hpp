#pragma once

#include <string>

#include "upstream_server.hpp"

namespace tvr::proxy::testing {

// A throw-away certification authority and a server certificate for 127.0.0.1 signed by it,
// made with the openssl command in a fresh temporary folder.
struct TestPki {
  std::string ca_pem;   // the authority's certificate, PEM text
  std::string ca_file;  // the same, as a file
  TlsIdentity server;
};

TestPki make_test_pki();

}  // namespace tvr::proxy::testing
