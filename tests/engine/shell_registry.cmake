if(WIN32)
  touch_test(NAME shell_registry_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/shell_registry_test.cpp LIBS touch_win)
endif()
