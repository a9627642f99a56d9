# The skin: portable state logic of every widget in the core, the GDI+ drawing in
# the Windows layer.
target_sources(touch_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/button_logic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scroll_logic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel_logic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trail_logic.cpp)
