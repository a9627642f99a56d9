if(WIN32)
  target_sources(touch_win PRIVATE ${CMAKE_CURRENT_LIST_DIR}/package_resource.cpp)
endif()
