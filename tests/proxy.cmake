# Proxy tests: pure units, and the real proxy against real upstream servers on loopback ports.
find_package(OpenSSL REQUIRED)

set(_proxy_tests ${CMAKE_CURRENT_LIST_DIR}/proxy)
add_library(tvr_proxy_test_support STATIC
  ${_proxy_tests}/support/error_body.cpp
  ${_proxy_tests}/support/misbehaving_backend.cpp
  ${_proxy_tests}/support/proxy_client.cpp
  ${_proxy_tests}/support/samples.cpp
  ${_proxy_tests}/support/stderr_capture.cpp
  ${_proxy_tests}/support/test_pki.cpp
  ${_proxy_tests}/support/upstream_server.cpp)
target_include_directories(tvr_proxy_test_support PUBLIC ${_proxy_tests}/support)
target_link_libraries(tvr_proxy_test_support
  PUBLIC tvr_proxy Boost::headers OpenSSL::SSL OpenSSL::Crypto ZLIB::ZLIB Threads::Threads)

foreach(_name IN ITEMS proxy_units proxy_wire proxy_limits)
  add_executable(tvr_${_name}_test ${_proxy_tests}/${_name}_test.cpp)
  target_link_libraries(tvr_${_name}_test PRIVATE tvr_proxy_test_support GTest::gtest_main)
  gtest_discover_tests(tvr_${_name}_test TEST_PREFIX "${_name}." PROPERTIES TIMEOUT 60)
endforeach()
