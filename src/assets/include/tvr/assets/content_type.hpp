#pragma once

#include <optional>
#include <string_view>

namespace tvr::assets {

// The type announced by the file's leading bytes, for the signatures the
// client's files can carry (images, archives, HTML and XML text). Other text,
// style sheets and scripts included, has no signature and gives nothing.
std::optional<std::string_view> sniff_content_type(std::string_view body);

// The type for the extension after the last "." (exact, case-sensitive);
// "text/html" for an unknown extension or a path without ".".
std::string_view content_type_by_extension(std::string_view path);

// The Content-Type of an app scheme reply: ".svg" by name, then the body's
// signature, then the requested path's extension.
std::string_view content_type_for(std::string_view path, std::string_view body);

}  // namespace tvr::assets
