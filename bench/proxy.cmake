# Proxy benchmark: latency through the proxy against the same upstream direct, throughput with
# concurrent clients, a fast request's latency while a slow one is in flight, the upstream
# connections that calls on new client connections cost, and how long peers that stop half way
# hold a worker.
add_executable(tvr_proxy_bench ${CMAKE_CURRENT_LIST_DIR}/proxy/proxy_bench.cpp)
target_link_libraries(tvr_proxy_bench PRIVATE tvr_proxy_test_support)
set_target_properties(tvr_proxy_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
