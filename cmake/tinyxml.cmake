# TinyXML comes from Debian's source package, fetched by scripts/bootstrap into
# .cache/; it is compiled here for each target and never committed.
file(GLOB _tinyxml_dirs ${CMAKE_SOURCE_DIR}/.cache/tinyxml-*)
find_path(TINYXML_SOURCE_DIR tinyxml.cpp PATHS ${_tinyxml_dirs} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT TINYXML_SOURCE_DIR)
  message(FATAL_ERROR "TinyXML source not found below .cache/: run scripts/bootstrap")
endif()
# Debian's tinyxml.h defines TIXML_USE_STL itself, for the interface of its shared
# library. This copy is compiled from a copy of the sources whose header leaves it
# undefined: the settings reader uses the char interface only, and without the
# std::string and stream interface the C++ library's iostreams and locales stay
# out of setup.exe (about 780 KiB of it).
set(_tinyxml_copy ${CMAKE_BINARY_DIR}/tinyxml)
set(_tinyxml_files tinyxml.cpp tinystr.cpp tinyxmlerror.cpp tinyxmlparser.cpp tinystr.h tinyxml.h)
foreach(_f IN LISTS _tinyxml_files)
  file(READ ${TINYXML_SOURCE_DIR}/${_f} _text)
  if(_f STREQUAL "tinyxml.h")
    string(REPLACE "#ifndef TIXML_USE_STL\n\t#define TIXML_USE_STL\n#endif\n" "" _text "${_text}")
  endif()
  # Copied only when it differs, so a new configuration rebuilds nothing.
  file(WRITE ${_tinyxml_copy}/${_f}.new "${_text}")
  file(COPY_FILE ${_tinyxml_copy}/${_f}.new ${_tinyxml_copy}/${_f} ONLY_IF_DIFFERENT)
  file(REMOVE ${_tinyxml_copy}/${_f}.new)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TINYXML_SOURCE_DIR}/${_f})
endforeach()
add_library(tinyxml STATIC
  ${_tinyxml_copy}/tinyxml.cpp ${_tinyxml_copy}/tinystr.cpp
  ${_tinyxml_copy}/tinyxmlerror.cpp ${_tinyxml_copy}/tinyxmlparser.cpp)
target_include_directories(tinyxml SYSTEM PUBLIC ${_tinyxml_copy})
# Third-party code: its warnings are not ours to fix.
target_compile_options(tinyxml PRIVATE -w)
if(TOUCH_SANITIZE)
  target_compile_options(tinyxml PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
endif()
