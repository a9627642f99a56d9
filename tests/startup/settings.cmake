# Natively the portable logic; on Windows also the Windows platform of it.
if(WIN32)
  touch_test(NAME settings_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp LIBS touch_win)
else()
  touch_test(NAME settings_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp LIBS touch_core)
endif()
