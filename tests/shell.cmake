# Native commands (pure) and the real shell under a virtual display.
add_executable(shell_commands_test ${CMAKE_CURRENT_LIST_DIR}/shell/commands_test.cpp)
target_link_libraries(shell_commands_test PRIVATE tvr_commands GTest::gtest_main)
gtest_discover_tests(shell_commands_test)
