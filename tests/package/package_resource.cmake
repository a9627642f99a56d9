# Windows only: the embedded package, found in the test program's own resources.
if(WIN32)
  touch_test(NAME package_resource_test SOURCES package_resource_test.cpp
    LIBS touch_win touch_setup_resources)
  if(TARGET package_resource_test)
    target_compile_definitions(package_resource_test PRIVATE
      TOUCH_TEST_PACKAGE_FILE=L"${SETUP_PACKAGE_FILE}")
  endif()
endif()
