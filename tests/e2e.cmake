# End-to-end: the real proxy for browser tests, and the real shell under a virtual display.
set(TVR_E2E_DIR ${CMAKE_CURRENT_LIST_DIR}/e2e)

add_executable(tvr-proxy-e2e ${TVR_E2E_DIR}/proxy_main.cpp)
target_link_libraries(tvr-proxy-e2e PRIVATE tvr_proxy)

# The real shell with a probe page in place of the web client: same sources, own asset store.
set(TVR_PROBE_PAGE ${TVR_E2E_DIR}/shell_page)
file(GLOB_RECURSE TVR_PROBE_FILES CONFIGURE_DEPENDS ${TVR_PROBE_PAGE}/*)
tvr_add_asset_store(tvr_probe_store ${TVR_PROBE_PAGE} DEPENDS ${TVR_PROBE_FILES})
add_executable(tvr-desktop-probe ${CMAKE_SOURCE_DIR}/src/main.cpp)
target_link_libraries(tvr-desktop-probe PRIVATE tvr_shell tvr_probe_store tvr_proxy Threads::Threads)

# Both bind the proxy's fixed port, so they never run side by side.
# Each shell test has a session bus of its own, on which the shell claims its identifier.
add_test(NAME e2e_shell
  COMMAND dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1200x24" node --test ${TVR_E2E_DIR}/shell.test.mjs)
set_tests_properties(e2e_shell PROPERTIES RESOURCE_LOCK proxy_port TIMEOUT 600
  ENVIRONMENT "SHELL_E2E_BINARY=$<TARGET_FILE:tvr-desktop-probe>;SHELL_E2E_KEY=${TVR_RESPONSE_KEY}")

add_test(NAME e2e_browser
  COMMAND node --test --test-concurrency=1 ${TVR_E2E_DIR}/browser/
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(e2e_browser PROPERTIES RESOURCE_LOCK proxy_port TIMEOUT 1200
  ENVIRONMENT "TVR_PROXY_E2E_BINARY=$<TARGET_FILE:tvr-proxy-e2e>;TVR_RESPONSE_KEY=${TVR_RESPONSE_KEY}")

# The product shell with the real client against the substitute backend; screenshots kept.
add_test(NAME e2e_client_shell
  COMMAND dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1200x24" node --test ${TVR_E2E_DIR}/client_shell.test.mjs)
set_tests_properties(e2e_client_shell PROPERTIES RESOURCE_LOCK proxy_port TIMEOUT 600
  ENVIRONMENT "CLIENT_E2E_BINARY=$<TARGET_FILE:tvr-desktop>;TVR_RESPONSE_KEY=${TVR_RESPONSE_KEY};TVR_ARTIFACTS=${CMAKE_BINARY_DIR}/test-artifacts")

# Practice in the product shell: from home into a chapter, keyboard answers, question audio.
add_test(NAME e2e_practice_shell
  COMMAND dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1200x24" node --test ${TVR_E2E_DIR}/practice_shell.test.mjs)
set_tests_properties(e2e_practice_shell PROPERTIES RESOURCE_LOCK proxy_port TIMEOUT 600
  ENVIRONMENT "CLIENT_E2E_BINARY=$<TARGET_FILE:tvr-desktop>;TVR_RESPONSE_KEY=${TVR_RESPONSE_KEY};TVR_ARTIFACTS=${CMAKE_BINARY_DIR}/test-artifacts")

# Notes, feedback and copying to the X clipboard in the product shell; screenshots kept.
add_test(NAME e2e_study_shell
  COMMAND dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1200x24" node --test ${TVR_E2E_DIR}/study_shell.test.mjs)
set_tests_properties(e2e_study_shell PROPERTIES RESOURCE_LOCK proxy_port TIMEOUT 600
  ENVIRONMENT "CLIENT_E2E_BINARY=$<TARGET_FILE:tvr-desktop>;TVR_RESPONSE_KEY=${TVR_RESPONSE_KEY};TVR_ARTIFACTS=${CMAKE_BINARY_DIR}/test-artifacts")
