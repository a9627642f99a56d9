# The package reader under libFuzzer.
touch_fuzz_target(NAME fuzz_package SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_package.cpp
  ${CMAKE_SOURCE_DIR}/package/package_tree.cpp ${CMAKE_SOURCE_DIR}/package/install_script.cpp)
