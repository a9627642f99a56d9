# The installer window on Win32: placement, messages, wizard, frames, devices.
if(WIN32)
  target_sources(touch_win PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/installer_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wizard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/device_arrival.cpp)
endif()
