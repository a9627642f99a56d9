# Folder operations on the Win32 file functions.
if(WIN32)
  target_sources(touch_win PRIVATE ${CMAKE_CURRENT_LIST_DIR}/folder_ops.cpp)
endif()
