target_sources(touch_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/progress_reaction.cpp)
