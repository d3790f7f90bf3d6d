/*
 * Builds a two-day certificate chain by running openssl commands in order: first a self-signed
 * authority, then a server key and signing request, then the server certificate signed by that
 * authority. Later commands read files the earlier ones wrote, so a failing step throws at once.
 */
#include "test_pki.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tvr::proxy::testing {

namespace {

// The command passes through a shell and its output is discarded, so the exception can name only
// the command.
void run(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + command);
}

std::string read_file(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

}  // namespace

TestPki make_test_pki() {
  char folder[] = "/tmp/tvr-proxy-pki-XXXXXX";
  if (::mkdtemp(folder) == nullptr) throw std::runtime_error("mkdtemp failed");
  const std::string dir = folder;
  const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  run("openssl req -x509" + key + " -keyout " + dir + "/ca.key -out " + dir + "/ca.pem -days 2" +
      " -subj /CN=Tavrin-Test-CA -addext basicConstraints=critical,CA:TRUE" +
      " -addext keyUsage=critical,keyCertSign,cRLSign");
  run("openssl req" + key + " -keyout " + dir + "/server.key -out " + dir + "/server.csr -subj /CN=127.0.0.1");
  // The temporary stream is destroyed at the end of this statement, which flushes the extensions
  // to disk before openssl reads them.
  std::ofstream(dir + "/server.ext") << "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                                        "extendedKeyUsage=serverAuth\n";
  run("openssl x509 -req -in " + dir + "/server.csr -CA " + dir + "/ca.pem -CAkey " + dir +
      "/ca.key -CAcreateserial -days 2 -out " + dir + "/server.pem -extfile " + dir + "/server.ext");
  return TestPki{read_file(dir + "/ca.pem"), dir + "/ca.pem", TlsIdentity{dir + "/server.pem", dir + "/server.key"}};
}

}  // namespace tvr::proxy::testing
