/*
 * Supplies fixed test data: a literal list of cross-origin headers to compare replies with, and a
 * one-shot gzip compressor built on zlib.
 */
#include "samples.hpp"

#include <zlib.h>

namespace tvr::proxy::testing {

const std::vector<Header> expected_cors_headers{
    {"Access-Control-Allow-Origin", "*"},
    {"Access-Control-Allow-Headers",
     "Country, Content-Type, Authorization, X-Requested-With, Cache-Control, Pragma, Accept, Accept-Language"},
    {"Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE, OPTIONS"},
    {"Access-Control-Max-Age", "86400"},
};

std::string gzip(std::string_view text) {
  z_stream stream{};
  // Adding 16 to MAX_WBITS makes zlib write a gzip header and trailer instead of its own wrapper.
  deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives a worst-case size, so the single Z_FINISH call below has room to complete;
  // resize then trims the excess.
  std::string out(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace tvr::proxy::testing
