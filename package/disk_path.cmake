# Installed paths: portable, in the core.
target_sources(touch_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/disk_path.cpp)
