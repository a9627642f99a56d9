touch_test(NAME path_helpers_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/path_helpers_test.cpp LIBS touch_core)
