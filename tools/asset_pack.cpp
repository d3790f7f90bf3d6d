#include "asset_pack.hpp"

#include <brotli/encode.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace tvr::tools {
namespace {

namespace fs = std::filesystem;

// Text wins a further 8% between the fast and the slowest setting. Images
// (PNG, WebP, JPEG) are compressed already: the slowest setting would spend
// seconds per megabyte on them to win a percent or two, so a file that the
// fast setting shrinks by less than a tenth keeps the fast result.
constexpr int fast_quality = 5;
constexpr double compressible_ratio = 0.9;
constexpr int brotli_window_bits = BROTLI_DEFAULT_WINDOW;

std::string asset_key(const fs::path& root, const fs::path& file) {
  return "/" + file.lexically_relative(root).generic_string();
}

struct SourceFile {
  std::string key;
  fs::path path;
};

std::vector<SourceFile> list_files(const fs::path& root) {
  if (!fs::is_directory(root)) throw std::runtime_error("not a directory: " + root.string());
  std::vector<SourceFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files.push_back({asset_key(root, entry.path()), entry.path()});
  }
  std::ranges::sort(files, {}, &SourceFile::key);
  return files;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string content(fs::file_size(path), '\0');
  if (!in.read(content.data(), static_cast<std::streamsize>(content.size()))) {
    throw std::runtime_error("cannot read " + path.string());
  }
  return content;
}

std::string brotli_compress(std::string_view content, int quality) {
  std::string stream(BrotliEncoderMaxCompressedSize(content.size()), '\0');
  std::size_t size = stream.size();
  if (!BrotliEncoderCompress(quality, brotli_window_bits, BROTLI_MODE_GENERIC, content.size(),
                             reinterpret_cast<const std::uint8_t*>(content.data()), &size,
                             reinterpret_cast<std::uint8_t*>(stream.data()))) {
    throw std::runtime_error("Brotli compression failed");
  }
  stream.resize(size);
  return stream;
}

// The slowest setting takes its time, so the files are shared out among the cores.
std::vector<std::string> compress_all(const std::vector<SourceFile>& files) {
  std::vector<std::string> streams(files.size());
  std::vector<std::exception_ptr> errors(files.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < files.size(); i = next++) {
      try {
        streams[i] = compress_asset(read_file(files[i].path));
      } catch (...) {
        errors[i] = std::current_exception();
      }
    }
  };
  {
    std::vector<std::jthread> workers(std::max(1U, std::thread::hardware_concurrency()));
    for (auto& worker : workers) worker = std::jthread(work);
  }
  for (const auto& error : errors) {
    if (error) std::rethrow_exception(error);
  }
  return streams;
}

}  // namespace

std::string compress_asset(std::string_view content) {
  std::string fast = brotli_compress(content, fast_quality);
  if (static_cast<double>(fast.size()) >= compressible_ratio * static_cast<double>(content.size())) return fast;
  return brotli_compress(content, BROTLI_MAX_QUALITY);
}

AssetPack pack_directory(const fs::path& root) {
  const std::vector<SourceFile> files = list_files(root);
  std::vector<std::string> streams = compress_all(files);
  AssetPack pack;
  for (std::size_t i = 0; i < files.size(); ++i) {
    pack.files.push_back({files[i].key, pack.blob.size(), streams[i].size()});
    pack.blob += streams[i];
  }
  return pack;
}

}  // namespace tvr::tools
