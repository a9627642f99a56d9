# The skin: portable state logic of every widget in the core, the GDI+ drawing in
# the Windows layer.
target_sources(touch_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/button_logic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scroll_logic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel_logic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/trail_logic.cpp)
if(WIN32)
  target_sources(touch_win PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/skin_image.cpp
    ${CMAKE_CURRENT_LIST_DIR}/skin_font.cpp
    ${CMAKE_CURRENT_LIST_DIR}/draw_surface.cpp
    ${CMAKE_CURRENT_LIST_DIR}/skin_button.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_label.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wrapped_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/scroll_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/image_panel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/touch_trail.cpp)
endif()
# The trail's paths are computed in single precision; x87 code keeps excess
# precision in registers (g++ before 13 ignores -fexcess-precision=standard for
# C++), so the 32-bit build uses SSE arithmetic to get the same points as the
# native build.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/trail_logic.cpp TARGET_DIRECTORY touch_core
    PROPERTIES COMPILE_OPTIONS "-msse2;-mfpmath=sse")
endif()
