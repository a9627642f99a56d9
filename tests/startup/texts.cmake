touch_test(NAME texts_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/texts_test.cpp LIBS touch_core)
