# Asset store figures: `bench/assets/run` builds and runs this.
add_executable(tvr_assets_bench ${CMAKE_CURRENT_LIST_DIR}/assets/store_bench.cpp)
target_link_libraries(tvr_assets_bench PRIVATE tvr_assets tvr_asset_pack)
set_target_properties(tvr_assets_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
