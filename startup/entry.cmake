# setup.exe: the GUI program (-mwindows: no console; -municode: wWinMain entry),
# with its resources from resources/setup/.
if(WIN32)
  add_executable(setup WIN32 ${CMAKE_CURRENT_LIST_DIR}/entry.cpp)
  target_link_options(setup PRIVATE -municode)
  # The stub travels with every product: no symbol tables in it (halves its size).
  target_link_options(setup PRIVATE -s)
  target_link_libraries(setup PRIVATE touch_win touch_setup_resources touch_warnings)
endif()
