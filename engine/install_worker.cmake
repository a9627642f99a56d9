# The install worker: its pure rules are portable, the phases are Win32.
target_sources(touch_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/install_rules.cpp)
if(WIN32)
  target_sources(touch_win PRIVATE ${CMAKE_CURRENT_LIST_DIR}/install_worker.cpp)
endif()
