/*
 * Inflates a gzip body in steps of up to 64 KiB, checking the size limit before each step is kept,
 * so the output stays within it.
 */
#include "gzip.hpp"

#include <zlib.h>

#include <array>
#include <memory>

namespace tvr::proxy {

std::expected<std::string, std::string> gunzip(std::string_view compressed, std::size_t max_size) {
  z_stream stream{};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::unexpected("gzip decoder unavailable");
  // Set up only after a successful init; it frees the decoder on every return below.
  const std::unique_ptr<z_stream, decltype(&inflateEnd)> guard(&stream, &inflateEnd);

  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  std::string out;
  std::array<char, 64 * 1024> chunk;
  for (;;) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
    stream.avail_out = static_cast<uInt>(chunk.size());
    const int rc = inflate(&stream, Z_NO_FLUSH);
    const std::size_t produced = chunk.size() - stream.avail_out;
    // With a limit of 100000, a first step of 65536 is kept and a second of 40000 would make
    // 105536, so it fails unkept.
    if (out.size() + produced > max_size) {
      return std::unexpected("gzip body decodes to more than " + std::to_string(max_size) + " bytes");
    }
    out.append(chunk.data(), produced);
    if (rc == Z_STREAM_END) {
      if (stream.avail_in == 0) return out;
      inflateReset(&stream);  // another gzip member follows
      continue;
    }
    // Input that ends inside a member, or is empty, leaves inflate with no progress to make.
    if (rc == Z_BUF_ERROR && stream.avail_in == 0) return std::unexpected("gzip body is truncated");
    if (rc != Z_OK) {
      return std::unexpected(std::string("gzip body is damaged: ") + (stream.msg ? stream.msg : "decode error"));
    }
  }
}

}  // namespace tvr::proxy
