# Language switch: the portable selection rules in the core.
target_sources(touch_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/language_switch.cpp)
