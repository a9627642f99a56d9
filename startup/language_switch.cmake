# Language switch: the portable selection rules in the core, ApplyLanguage in the
# Windows layer.
target_sources(touch_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/language_switch.cpp)
if(WIN32)
  target_sources(touch_win PRIVATE ${CMAKE_CURRENT_LIST_DIR}/language_switch_win.cpp)
endif()
