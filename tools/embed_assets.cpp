// Build step: packs the web client's build output into the asset store.
// Usage: tvr_embed_assets <web root> <blob out> <index .cpp out> <assembly .S out>
#include "asset_pack.hpp"
#include "incbin_assembly.hpp"
#include "store_sources.hpp"

#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string_view>

namespace {

void write_file(const std::filesystem::path& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // A failed open also ends up here, since writing to such a stream fails. The explicit flush
  // pushes buffered bytes out while the result can still be tested; the destructor would drop a
  // late error such as a full disk.
  if (!out.write(content.data(), static_cast<std::streamsize>(content.size())) || !out.flush()) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Four arguments plus the program name make 5. Exit code 2 means wrong usage, 1 a failed run.
  if (argc != 5) {
    std::cerr << "usage: tvr_embed_assets <web root> <blob out> <index .cpp out> <assembly .S out>\n";
    return 2;
  }
  try {
    const auto started = std::chrono::steady_clock::now();
    // Packing finishes before any output is opened, so an unreadable input leaves earlier outputs
    // untouched.
    const tvr::tools::AssetPack pack = tvr::tools::pack_directory(argv[1]);
    // Made absolute because the assembly refers to this file, and the assembler may run in another
    // working directory.
    const std::filesystem::path blob_file = std::filesystem::absolute(argv[2]);
    write_file(blob_file, pack.blob);
    // Offsets in the index are only valid for the blob from the same pack.
    write_file(argv[3], tvr::tools::index_source(pack));
    write_file(argv[4], tvr::tools::incbin_assembly(blob_file, tvr::tools::blob_symbol, tvr::tools::blob_end_symbol));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::cout << "tvr_embed_assets: " << pack.files.size() << " files, " << pack.blob.size()
              << " compressed bytes, " << took.count() << " s\n";
  } catch (const std::exception& error) {
    std::cerr << "tvr_embed_assets: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
