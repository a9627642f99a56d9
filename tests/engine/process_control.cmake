if(WIN32 AND TOUCH_TESTS)
  # A program whose window ignores WM_CLOSE: only termination ends it.
  add_executable(stubborn_window WIN32 ${CMAKE_CURRENT_LIST_DIR}/stubborn_window.cpp)
  target_link_options(stubborn_window PRIVATE -municode)
  target_link_libraries(stubborn_window PRIVATE touch_warnings user32)
  touch_test(NAME process_control_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/process_control_test.cpp
             LIBS touch_win TIMEOUT 300)
  # The test starts the product's panel, the helper and the sample driver batches.
  add_dependencies(process_control_test stubborn_window touchpanel)
endif()
