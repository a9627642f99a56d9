# The window's portable decisions (fades, routing, frame choice, device paths,
# exit code) build into the core so they are tested natively.
target_sources(touch_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/wizard_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/device_path.cpp)
