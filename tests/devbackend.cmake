# The substitute backend's own tests, over real loopback HTTP.
add_test(NAME devbackend COMMAND ${TVR_NODE_TEST} --test-concurrency=1 test/ WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/devbackend)
