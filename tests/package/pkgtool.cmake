# pkgtool on the host: build, list and extract from the command line.
if(TARGET pkgtool AND TOUCH_TESTS)
  add_test(NAME pkgtool_test COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/pkgtool_test.sh $<TARGET_FILE:pkgtool>)
  set_tests_properties(pkgtool_test PROPERTIES TIMEOUT 120)
endif()
