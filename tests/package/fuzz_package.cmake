# The package reader under libFuzzer (clang only): run by scripts/fuzz.
if(TOUCH_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # The reader is compiled into the target itself so that it is instrumented too.
  add_executable(fuzz_package ${CMAKE_CURRENT_LIST_DIR}/fuzz_package.cpp
    ${CMAKE_SOURCE_DIR}/package/package_tree.cpp ${CMAKE_SOURCE_DIR}/package/install_script.cpp)
  target_include_directories(fuzz_package PRIVATE ${CMAKE_SOURCE_DIR})
  # The fuzzer's own main, with ASan and UBSan catching any read outside the input.
  target_compile_options(fuzz_package PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(fuzz_package PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_package PRIVATE touch_warnings)
endif()
