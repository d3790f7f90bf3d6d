# Native commands and the platform-free shell (pure), and the real shell under a virtual display.
add_executable(shell_commands_test ${CMAKE_CURRENT_LIST_DIR}/shell/commands_test.cpp)
target_link_libraries(shell_commands_test PRIVATE tvr_commands GTest::gtest_main)
gtest_discover_tests(shell_commands_test)

add_executable(shell_core_test ${CMAKE_CURRENT_LIST_DIR}/shell/shell_core_test.cpp)
target_link_libraries(shell_core_test PRIVATE tvr_shell_core GTest::gtest_main)
gtest_discover_tests(shell_core_test TEST_PREFIX shell.)

# The embedded-file assembly, assembled for macOS, Windows and Linux objects.
add_test(NAME embed_object_formats
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/shell/embed_formats.sh $<TARGET_FILE:tvr_embed_file> ${CMAKE_CURRENT_BINARY_DIR}/embed_formats)

# make install and make package, checked on what they produce; the packaged executable starts.
add_test(NAME package_deb
  COMMAND ${TVR_ON_VIRTUAL_DESKTOP} ${TVR_NODE_TEST} ${CMAKE_CURRENT_LIST_DIR}/shell/package.test.mjs)
set_tests_properties(package_deb PROPERTIES RESOURCE_LOCK proxy_port TIMEOUT 900
  ENVIRONMENT "PACKAGE_BUILD_DIR=${CMAKE_BINARY_DIR}")
