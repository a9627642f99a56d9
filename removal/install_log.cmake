# The install log format and its file I/O: portable, in the core.
target_sources(touch_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/install_log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/log_file_io.cpp)
