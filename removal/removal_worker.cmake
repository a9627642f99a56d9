# The undo rules on the machine and the removal worker thread.
if(WIN32)
  target_sources(touch_win PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/undo_record.cpp
    ${CMAKE_CURRENT_LIST_DIR}/removal_worker.cpp)
endif()
