# Practice screen figures in the real shell (`bench/shell_practice/run`): the product's sources
# with a store of the built client plus a bench page that opens the practice screen, measures
# it and posts the figures to the bench's backend.
set(TVR_PRACTICE_BENCH_DIR ${CMAKE_CURRENT_LIST_DIR}/shell_practice)
set(TVR_PRACTICE_BENCH_SITE ${CMAKE_CURRENT_BINARY_DIR}/shell_practice_site)
set(TVR_PRACTICE_BENCH_STAMP ${CMAKE_CURRENT_BINARY_DIR}/shell_practice_site.stamp)
add_custom_command(
  OUTPUT ${TVR_PRACTICE_BENCH_STAMP}
  COMMAND node ${TVR_PRACTICE_BENCH_DIR}/make_site.mjs ${TVR_WEB_DIST} ${TVR_PRACTICE_BENCH_SITE} ${TVR_PROXY_PORT}
  COMMAND ${CMAKE_COMMAND} -E touch ${TVR_PRACTICE_BENCH_STAMP}
  DEPENDS tvr_web_dist ${TVR_WEB_STAMP} ${TVR_PRACTICE_BENCH_DIR}/make_site.mjs ${TVR_PRACTICE_BENCH_DIR}/page.mjs ${TVR_PRACTICE_BENCH_DIR}/long_session.mjs
          ${CMAKE_CURRENT_LIST_DIR}/screens/practice_timing.mjs ${CMAKE_CURRENT_LIST_DIR}/screens/practice_data.mjs
  COMMENT "Adding the practice bench page to a copy of the web client"
  VERBATIM)
tvr_add_asset_store(tvr_practice_bench_store ${TVR_PRACTICE_BENCH_SITE} DEPENDS ${TVR_PRACTICE_BENCH_STAMP})
add_executable(tvr-desktop-practice-bench ${CMAKE_SOURCE_DIR}/src/main.cpp)
target_link_libraries(tvr-desktop-practice-bench PRIVATE tvr_shell tvr_practice_bench_store tvr_proxy Threads::Threads)
set_target_properties(tvr-desktop-practice-bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
