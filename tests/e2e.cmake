# End-to-end: the real proxy for browser tests, and the real shell under a virtual display.
set(TVR_E2E_DIR ${CMAKE_CURRENT_LIST_DIR}/e2e)

add_executable(tvr-proxy-e2e ${TVR_E2E_DIR}/proxy_main.cpp)
target_link_libraries(tvr-proxy-e2e PRIVATE tvr_proxy)

# The real shell with a probe page in place of the web client: same sources, own asset store.
tvr_add_page_shell(tvr-desktop-probe ${TVR_E2E_DIR}/shell_page)

# Both bind the proxy's fixed port, so they never run side by side.
# Each shell test has a session bus of its own, on which the shell claims its identifier.
add_test(NAME e2e_shell
  COMMAND ${TVR_ON_VIRTUAL_DESKTOP} ${TVR_NODE_TEST} ${TVR_E2E_DIR}/shell.test.mjs)
set_tests_properties(e2e_shell PROPERTIES RESOURCE_LOCK proxy_port TIMEOUT 600
  ENVIRONMENT "SHELL_E2E_BINARY=$<TARGET_FILE:tvr-desktop-probe>;SHELL_E2E_KEY=${TVR_RESPONSE_KEY};SHELL_E2E_PROXY_PORT=${TVR_PROXY_PORT}")

# One test per browser file, so a failure names its screen and each file gets its own time limit.
file(GLOB TVR_BROWSER_TESTS CONFIGURE_DEPENDS ${TVR_E2E_DIR}/browser/*.test.mjs)
foreach(_browser_test IN LISTS TVR_BROWSER_TESTS)
  get_filename_component(_name ${_browser_test} NAME_WE)
  add_test(NAME e2e_browser_${_name}
    COMMAND ${TVR_NODE_TEST} --test-concurrency=1 ${_browser_test}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(e2e_browser_${_name} PROPERTIES RESOURCE_LOCK proxy_port TIMEOUT 900
    ENVIRONMENT "TVR_PROXY_E2E_BINARY=$<TARGET_FILE:tvr-proxy-e2e>;TVR_RESPONSE_KEY=${TVR_RESPONSE_KEY}")
endforeach()

# The product shell with the real client against the substitute backend, on a session bus of
# its own; screenshots kept.
function(tvr_add_client_shell_test name script)
  add_test(NAME ${name}
    COMMAND ${TVR_ON_VIRTUAL_DESKTOP} ${TVR_NODE_TEST} ${TVR_E2E_DIR}/${script})
  set_tests_properties(${name} PROPERTIES RESOURCE_LOCK proxy_port TIMEOUT 600
    ENVIRONMENT "CLIENT_E2E_BINARY=$<TARGET_FILE:tvr-desktop>;CLIENT_E2E_PROXY_PORT=${TVR_PROXY_PORT};TVR_RESPONSE_KEY=${TVR_RESPONSE_KEY};TVR_ARTIFACTS=${CMAKE_BINARY_DIR}/test-artifacts")
endfunction()

# First screens: start, consent, login, home.
tvr_add_client_shell_test(e2e_client_shell client_shell.test.mjs)
# Practice: from home into a chapter, keyboard answers, question audio.
tvr_add_client_shell_test(e2e_practice_shell practice_shell.test.mjs)
# A mock exam: past papers, keyboard answers, the hand-in check, the result.
tvr_add_client_shell_test(e2e_exam_shell exam_shell.test.mjs)
# Notes, feedback, copying to the X clipboard, a comment with a picture from the file chooser.
tvr_add_client_shell_test(e2e_study_shell study_shell.test.mjs)
# The window keeps to the app: the proxy's port taken, a web link, a killed web process.
tvr_add_client_shell_test(e2e_window_shell window_shell.test.mjs)
# The practice screen's accessibility tree as a screen reader reads it over AT-SPI.
tvr_add_client_shell_test(e2e_a11y_shell a11y_shell.test.mjs)
