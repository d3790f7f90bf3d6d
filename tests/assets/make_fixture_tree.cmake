# Writes a small web root whose file names put the generator's escaping to the
# test: spaces, quotes, backslashes, "?", non-ASCII and nested folders.
# Usage: cmake -DROOT=<dir> -P make_fixture_tree.cmake
file(REMOVE_RECURSE "${ROOT}")
file(WRITE "${ROOT}/index.html" "<!DOCTYPE html>\n<html lang=\"zh-CN\"><body><div id=\"app\"></div></body></html>\n")
file(WRITE "${ROOT}/assets/index-Ab12_-.js" "import './late.js';\n")
file(WRITE "${ROOT}/static/my logo.css" ".logo { width: 1px }\n")
file(WRITE "${ROOT}/static/q\"uote\\back?slash.txt" "escaped\n")
file(WRITE "${ROOT}/static/图标/文件.json" "{\"ok\": true}\n")
file(WRITE "${ROOT}/static/empty" "")
