# The pkgtool that a cross build runs on the build machine to make the package it
# embeds: built from tools/ with the host compiler, optimised and without the
# sanitizers (the native preset's pkgtool is the one the tests check; both write
# the same bytes). Sets TOUCH_HOST_PKGTOOL to the program and adds the target
# host_pkgtool that builds it.
include(ExternalProject)

set(_host ${CMAKE_BINARY_DIR}/host)
set(TOUCH_HOST_PKGTOOL ${_host}/bin/pkgtool)
ExternalProject_Add(host_pkgtool
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${_host}
  # Release: -O3 for speed on large payloads; no tests in this sub-build.
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc
             -DTOUCH_RELEASE=ON -DTOUCH_CROSS_SETUP=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${_host} --target pkgtool
  INSTALL_COMMAND ""
  # The sub-build decides itself whether tools/ or core/ changed.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${TOUCH_HOST_PKGTOOL})
