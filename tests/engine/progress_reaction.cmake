touch_test(NAME progress_reaction_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/progress_reaction_test.cpp LIBS touch_core)
