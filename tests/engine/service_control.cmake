if(WIN32 AND TOUCH_TESTS)
  # A service that fails its start or never finishes its stop, as its name asks.
  add_executable(probe_service ${CMAKE_CURRENT_LIST_DIR}/probe_service.cpp)
  target_link_options(probe_service PRIVATE -municode)
  target_link_libraries(probe_service PRIVATE touch_warnings advapi32)
  touch_test(NAME service_control_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/service_control_test.cpp
             LIBS touch_win TIMEOUT 300)
  add_dependencies(service_control_test probe_service touchsvc)
endif()
