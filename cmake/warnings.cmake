# Flags shared by every target, each with its reason.
add_library(touch_warnings INTERFACE)
# Catch the usual slips; the portable core must be warning-free on g++ and clang.
target_compile_options(touch_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)
# A switch over an enum that misses one of its values fails the build: a switch
# written without a default (the install script's directive keys, for one) then
# names every place where a new value has to be handled.
target_compile_options(touch_warnings INTERFACE -Werror=switch)

if(WIN32)
  # Wide-character Win32 API everywhere; Windows 7 is the oldest supported target.
  target_compile_definitions(touch_warnings INTERFACE UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0601)
  # One self-contained executable: no libgcc, libstdc++ or winpthread DLLs beside it.
  target_link_options(touch_warnings INTERFACE -static -static-libgcc -static-libstdc++)
  # Keep the stub lean: drop unreferenced functions and data.
  target_compile_options(touch_warnings INTERFACE -ffunction-sections -fdata-sections)
  target_link_options(touch_warnings INTERFACE -Wl,--gc-sections)
  # The same sources give the same bytes: no link time in the PE header (the
  # header's checksum then follows from the bytes alone).
  target_link_options(touch_warnings INTERFACE -Wl,--no-insert-timestamp)
endif()
# ... and no path of the build machine in any image: __FILE__ and the debug
# information name the sources relative to the tree.
target_compile_options(touch_warnings INTERFACE
  -ffile-prefix-map=${CMAKE_SOURCE_DIR}/=
  -ffile-prefix-map=${CMAKE_BINARY_DIR}/=build/)

if(TOUCH_SANITIZE)
  # Native tests run under ASan and UBSan; any UB report fails the test.
  set(_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_compile_options(touch_warnings INTERFACE ${_san})
  target_link_options(touch_warnings INTERFACE ${_san})
endif()
