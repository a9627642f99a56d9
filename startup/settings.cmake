target_sources(touch_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/settings.cpp)
if(WIN32)
  target_sources(touch_win PRIVATE ${CMAKE_CURRENT_LIST_DIR}/settings_win.cpp)
endif()
