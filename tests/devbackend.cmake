# The substitute backend's own tests, over real loopback HTTP.
add_test(NAME devbackend COMMAND node --test --test-concurrency=1 test/ WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/devbackend)
