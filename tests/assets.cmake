# Asset store and app-scheme mapping: unit tests, the generator's output
# compiled and read back (fixture tree and the real web client), and a fuzzer.
set(TVR_ASSET_TESTS ${CMAKE_CURRENT_LIST_DIR}/assets)
set(TVR_ASSETS_SRC ${CMAKE_CURRENT_LIST_DIR}/../src/assets)

add_executable(tvr_assets_unit_tests
  ${TVR_ASSET_TESTS}/request_path_test.cpp
  ${TVR_ASSET_TESTS}/content_type_test.cpp
  ${TVR_ASSET_TESTS}/scheme_reply_test.cpp
  ${TVR_ASSET_TESTS}/asset_table_test.cpp
  ${TVR_ASSET_TESTS}/asset_pack_test.cpp)
target_link_libraries(tvr_assets_unit_tests PRIVATE tvr_asset_mapping tvr_asset_table tvr_asset_pack GTest::gtest_main)
gtest_discover_tests(tvr_assets_unit_tests TEST_PREFIX assets.unit. NO_PRETTY_VALUES)

# The real web client as the executable embeds it.
add_executable(tvr_assets_web_store_tests ${TVR_ASSET_TESTS}/store_contents_test.cpp)
target_compile_definitions(tvr_assets_web_store_tests PRIVATE TVR_STORE_SOURCE_DIR="${TVR_WEB_DIST}")
target_link_libraries(tvr_assets_web_store_tests PRIVATE tvr_assets GTest::gtest_main)
gtest_discover_tests(tvr_assets_web_store_tests TEST_PREFIX assets.web_store.)

# A store generated, assembled and linked exactly like the real one, from a
# fixture tree with awkward file names.
set(TVR_FIXTURE_ROOT ${CMAKE_CURRENT_BINARY_DIR}/asset_fixture/web)
set(TVR_FIXTURE_STAMP ${CMAKE_CURRENT_BINARY_DIR}/asset_fixture/tree.stamp)
add_custom_command(
  OUTPUT ${TVR_FIXTURE_STAMP}
  COMMAND ${CMAKE_COMMAND} -DROOT=${TVR_FIXTURE_ROOT} -P ${TVR_ASSET_TESTS}/make_fixture_tree.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${TVR_FIXTURE_STAMP}
  DEPENDS ${TVR_ASSET_TESTS}/make_fixture_tree.cmake
  COMMENT "Writing the asset fixture tree"
  VERBATIM)
tvr_add_asset_store(tvr_assets_fixture_store ${TVR_FIXTURE_ROOT} DEPENDS ${TVR_FIXTURE_STAMP})
add_executable(tvr_assets_fixture_store_tests ${TVR_ASSET_TESTS}/store_contents_test.cpp)
target_compile_definitions(tvr_assets_fixture_store_tests PRIVATE TVR_STORE_SOURCE_DIR="${TVR_FIXTURE_ROOT}")
target_link_libraries(tvr_assets_fixture_store_tests PRIVATE tvr_assets_fixture_store GTest::gtest_main)
gtest_discover_tests(tvr_assets_fixture_store_tests TEST_PREFIX assets.fixture_store.)

# libFuzzer needs clang, while the build's compiler is g++: the fuzzer is built
# straight from the mapping's sources and runs for a bounded time as a test.
find_program(TVR_CLANGXX NAMES clang++-14 clang++ REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc)
set(TVR_ASSET_FUZZER ${CMAKE_CURRENT_BINARY_DIR}/tvr_assets_scheme_fuzzer)
set(TVR_ASSET_FUZZ_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/fuzz/scheme_reply_fuzz.cpp
  ${TVR_ASSETS_SRC}/request_path.cpp ${TVR_ASSETS_SRC}/content_type.cpp
  ${TVR_ASSETS_SRC}/utf8_text.cpp ${TVR_ASSETS_SRC}/scheme_reply.cpp)
file(GLOB TVR_ASSET_MAPPING_HEADERS CONFIGURE_DEPENDS ${TVR_ASSETS_SRC}/include/tvr/assets/*.hpp)
add_custom_command(
  OUTPUT ${TVR_ASSET_FUZZER}
  COMMAND ${TVR_CLANGXX} -std=c++20 -Wall -Wextra -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
          -I${TVR_ASSETS_SRC}/include -I${CMAKE_BINARY_DIR}/generated -I${ICU_INCLUDE_DIRS} ${TVR_ASSET_FUZZ_SOURCES} ${ICU_UC_LIBRARY}
          -o ${TVR_ASSET_FUZZER}
  DEPENDS ${TVR_ASSET_FUZZ_SOURCES} ${TVR_ASSET_MAPPING_HEADERS} ${CMAKE_BINARY_DIR}/generated/app_config.hpp
  COMMENT "Building the app-scheme fuzzer with clang"
  VERBATIM)
add_custom_target(tvr_assets_fuzzer ALL DEPENDS ${TVR_ASSET_FUZZER})
# New inputs go to the build tree's corpus; the committed seeds are only read.
set(TVR_ASSET_FUZZ_CORPUS ${CMAKE_CURRENT_BINARY_DIR}/asset_fuzz_corpus)
file(MAKE_DIRECTORY ${TVR_ASSET_FUZZ_CORPUS})
add_test(NAME assets.fuzz.scheme_reply
  COMMAND ${TVR_ASSET_FUZZER} -max_total_time=20 -rss_limit_mb=2048 -print_final_stats=1
          ${TVR_ASSET_FUZZ_CORPUS} ${CMAKE_CURRENT_LIST_DIR}/fuzz/seeds)
