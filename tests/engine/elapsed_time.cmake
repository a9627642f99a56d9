touch_test(NAME elapsed_time_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/elapsed_time_test.cpp LIBS touch_core)
