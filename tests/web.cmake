# Web client: ESLint over the sources, Vitest units (every test under web/tests, jsdom) and the
# browser tests (Chromium through playwright-core; they serve web/dist, which tvr_web_dist builds).
add_test(NAME web_lint COMMAND npx eslint --max-warnings 0 . WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/web)
set_tests_properties(web_lint PROPERTIES TIMEOUT 300)
add_test(NAME web_unit COMMAND npx vitest run WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/web)
add_test(NAME web_browser COMMAND node tests/browser/run.mjs WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/web)
set_tests_properties(web_unit web_browser PROPERTIES TIMEOUT 900)
set_tests_properties(web_browser PROPERTIES ENVIRONMENT "TVR_PROXY_PORT=${TVR_PROXY_PORT}")
