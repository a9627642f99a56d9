# LoadPackage against a plain copy of the same bytes.
add_executable(package_load_bench ${CMAKE_CURRENT_LIST_DIR}/package_load_bench.cpp)
target_link_libraries(package_load_bench PRIVATE touch_core benchmark::benchmark)
