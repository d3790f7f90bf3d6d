#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tvr::tools {

// Assembly that places a file, byte for byte, in the read-only data of the object being
// built, between the labels `begin_symbol` and `end_symbol`, with one NUL byte after the end
// (so that text can be read as a C string). No multi-megabyte array literal ever goes
// through the C++ compiler. One source serves every object format: the preprocessor picks
// the Mach-O (macOS), PE/COFF (Windows) or ELF branch for the target being compiled for.
std::string incbin_assembly(const std::filesystem::path& file, std::string_view begin_symbol,
                            std::string_view end_symbol);

}  // namespace tvr::tools
