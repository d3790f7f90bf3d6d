/*
 * Gives the linked-in root certificates as one view, its length taken from two boundary symbols.
 */
#include "ca_bundle.hpp"

extern "C" const char tvr_ca_bundle_begin[];
extern "C" const char tvr_ca_bundle_end[];

namespace tvr::proxy {

std::string_view builtin_ca_bundle() {
  return {tvr_ca_bundle_begin, static_cast<std::size_t>(tvr_ca_bundle_end - tvr_ca_bundle_begin)};
}

}  // namespace tvr::proxy
