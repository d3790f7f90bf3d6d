// Build step: places one file (the CA bundle) in the executable's read-only data.
// Usage: tvr_embed_file <file> <begin symbol> <end symbol> <assembly .S out>
#include "incbin_assembly.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: tvr_embed_file <file> <begin symbol> <end symbol> <assembly .S out>\n";
    return 2;
  }
  if (!std::filesystem::is_regular_file(argv[1])) {
    std::cerr << "tvr_embed_file: not a file: " << argv[1] << '\n';
    return 1;
  }
  std::ofstream out(argv[4], std::ios::binary | std::ios::trunc);
  if (!(out << tvr::tools::incbin_assembly(argv[1], argv[2], argv[3]) << std::flush)) {
    std::cerr << "tvr_embed_file: cannot write " << argv[4] << '\n';
    return 1;
  }
  return 0;
}
