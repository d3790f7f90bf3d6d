// Figures for the asset store: decompressing every file of the embedded web
// client, then packing and reading back a synthetic tree at the real client's
// scale (about 257 files, 1.3 MB of script and style text, 6.5 MB of images).
#include "asset_pack.hpp"
#include "tvr/assets/embedded_assets.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The file and byte counts describe a single pass, while the slowest file is the maximum over all
// passes, so it need not come from the best or the median pass.
struct PassFigures {
  std::size_t files = 0;
  std::uint64_t compressed = 0;
  std::uint64_t decompressed = 0;
  double best_seconds = 0;
  double median_seconds = 0;
  double slowest_file_seconds = 0;
  std::string slowest_key;
};

// Looks up and decompresses every file, several passes; the best and median pass count.
PassFigures time_full_passes(const tvr::assets::AssetTable& table, int passes) {
  PassFigures figures;
  std::vector<double> pass_seconds;
  for (int pass = 0; pass < passes; ++pass) {
    // Reset on each pass so that the total covers one pass; without it, 21 passes would report 21
    // times the real size.
    figures.decompressed = 0;
    const auto pass_start = Clock::now();
    for (const auto& entry : table.entries()) {
      const auto file_start = Clock::now();
      // The content lives until the end of the iteration, so freeing it counts towards the pass
      // time but not towards the file time taken on the next line.
      const auto content = table.lookup(entry.key);
      const double took = seconds_since(file_start);
      if (!content) {
        // The key is a view without a guaranteed terminating NUL, hence the explicit length for
        // printf.
        std::fprintf(stderr, "unreadable asset %.*s\n", static_cast<int>(entry.key.size()), entry.key.data());
        std::exit(1);
      }
      figures.decompressed += content->size();
      if (took > figures.slowest_file_seconds) {
        figures.slowest_file_seconds = took;
        // Copies the key into a string, which gives print() the NUL-terminated text it needs.
        figures.slowest_key = entry.key;
      }
    }
    pass_seconds.push_back(seconds_since(pass_start));
  }
  // Sorting puts the fastest pass first and the median in the middle. At least one pass is
  // required, since front() on an empty vector is undefined.
  std::ranges::sort(pass_seconds);
  figures.files = table.entries().size();
  figures.compressed = table.blob().size();
  figures.best_seconds = pass_seconds.front();
  // With 21 passes this is index 10, the eleventh fastest; an even count takes the upper of the
  // two middle values.
  figures.median_seconds = pass_seconds[pass_seconds.size() / 2];
  return figures;
}

void print(const char* title, const PassFigures& f) {
  std::printf("%s\n", title);
  std::printf("  files                 %zu\n", f.files);
  std::printf("  compressed bytes      %llu\n", static_cast<unsigned long long>(f.compressed));
  std::printf("  decompressed bytes    %llu\n", static_cast<unsigned long long>(f.decompressed));
  // The rate uses decimal megabytes: 8,000,000 bytes in 0.02 s print as 20.00 ms and 400 MB/s.
  std::printf("  all files, best pass  %.2f ms (%.0f MB/s decompressed)\n", f.best_seconds * 1e3,
              static_cast<double>(f.decompressed) / f.best_seconds / 1e6);
  std::printf("  all files, median     %.2f ms\n", f.median_seconds * 1e3);
  std::printf("  slowest single file   %.3f ms (%s)\n", f.slowest_file_seconds * 1e3, f.slowest_key.c_str());
}

void write_file(const fs::path& path, const std::string& content) {
  // An ofstream does not create missing directories. The call accepts a directory that already
  // exists, so it can run for each file.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// Script-like text: repetitive identifiers and punctuation, as minified bundles are.
std::string script_text(std::mt19937& random, std::size_t size) {
  static const std::vector<std::string> words{"function", "return", "const ", "this.", "props", "=>", "{", "}", "(",
                                              ")", ";", "\"/pages/home/index\"", "data", "v-if", "0", "1", ",",
                                              "error_code", "showToast", "navigateByUrl", ".wrap{display:flex}"};
  // Whole words are appended until the size is reached, so the text can overshoot; the longest
  // words have 19 bytes, which limits the excess to 18.
  std::string text;
  while (text.size() < size) text += words[random() % words.size()];
  return text;
}

// Random bytes barely compress, which makes them stand in for image formats that are already
// compressed. Each byte keeps the low 8 bits of one generator value.
std::string image_bytes(std::mt19937& random, std::size_t size) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

void bench_synthetic_scale() {
  // The random suffix keeps simultaneous runs out of each other's tree.
  const fs::path root = fs::temp_directory_path() / ("tvr-asset-bench-" + std::to_string(std::random_device{}()));
  // The fixed seed gives the same file contents on each run, so figures from different runs can be
  // compared.
  std::mt19937 random(42);
  for (int i = 0; i < 65; ++i) write_file(root / ("assets/chunk-" + std::to_string(i) + ".js"), script_text(random, 20'000));
  for (int i = 0; i < 192; ++i) write_file(root / ("static/image-" + std::to_string(i) + ".png"), image_bytes(random, 34'000));

  const auto pack_start = Clock::now();
  const tvr::tools::AssetPack pack = tvr::tools::pack_directory(root);
  const double pack_seconds = seconds_since(pack_start);
  // Deleting the tree stays outside the packing time, and the lookups below read pack.blob rather
  // than the disk.
  fs::remove_all(root);

  std::vector<tvr::assets::AssetEntry> entries;
  // The table finds keys by binary search, so pack.files has to be in byte order of the keys; a
  // misplaced entry could be reported as unreadable and end the run.
  for (const auto& file : pack.files) entries.push_back({file.key, file.offset, file.length});
  // The table only views entries and pack.blob, so both must stay alive and unchanged while it is
  // in use.
  const tvr::assets::AssetTable table(entries, pack.blob);
  print("synthetic tree at the client's scale", time_full_passes(table, 9));
  std::printf("  packing (generator)   %.2f s\n", pack_seconds);
}

}  // namespace

int main() {
  print("embedded web client", time_full_passes(tvr::assets::embedded_assets(), 21));

  const auto request_start = Clock::now();
  constexpr int requests = 200;
  // This URL resolves to index.html, and as nothing is cached, each round pays for the lookup,
  // decompression and UTF-8 pass again.
  for (int i = 0; i < requests; ++i) tvr::assets::reply_to_scheme_request("tvr://localhost/");
  std::printf("  entry page request    %.3f ms each\n", seconds_since(request_start) * 1e3 / requests);

  bench_synthetic_scale();
  return 0;
}
