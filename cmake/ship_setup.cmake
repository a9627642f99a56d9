# The shipping build's setup.exe: the release preset builds pkgtool for the build
# machine and then, through the cross compiler in build/release/win32/, setup.exe
# with the sample package (or SETUP_PACKAGE) made by that pkgtool.
include(ExternalProject)

set(SETUP_PACKAGE "" CACHE FILEPATH "Package file that the shipped setup.exe embeds; empty: the sample package")
ExternalProject_Add(setup_win32
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/win32
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-i686.cmake
             # The stub travels with every product: optimised for size.
             -DCMAKE_BUILD_TYPE=MinSizeRel
             -DTOUCH_RELEASE=ON
             -DPKGTOOL=$<TARGET_FILE:pkgtool>
             -DSETUP_PACKAGE=${SETUP_PACKAGE}
             # A shipping build is signed when it is given a certificate.
             -DSIGN_PKCS12=${SIGN_PKCS12} -DSIGN_PASSWORD_FILE=${SIGN_PASSWORD_FILE}
             -DSIGN_TIMESTAMP_URL=${SIGN_TIMESTAMP_URL}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR}/win32 --target setup
  INSTALL_COMMAND ""
  # The sub-build decides itself what changed.
  BUILD_ALWAYS ON
  DEPENDS pkgtool)
