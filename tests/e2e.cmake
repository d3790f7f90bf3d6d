# End-to-end: the real proxy for browser tests, and the real shell under a virtual display.
set(TVR_E2E_DIR ${CMAKE_CURRENT_LIST_DIR}/e2e)

add_executable(tvr-proxy-e2e ${TVR_E2E_DIR}/proxy_main.cpp)
target_link_libraries(tvr-proxy-e2e PRIVATE tvr_proxy)
