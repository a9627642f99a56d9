# TinyXML comes from Debian's source package, fetched by scripts/bootstrap into
# .cache/; it is compiled here for each target and never committed.
file(GLOB _tinyxml_dirs ${CMAKE_SOURCE_DIR}/.cache/tinyxml-*)
find_path(TINYXML_SOURCE_DIR tinyxml.cpp PATHS ${_tinyxml_dirs} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT TINYXML_SOURCE_DIR)
  message(FATAL_ERROR "TinyXML source not found below .cache/: run scripts/bootstrap")
endif()
add_library(tinyxml STATIC
  ${TINYXML_SOURCE_DIR}/tinyxml.cpp ${TINYXML_SOURCE_DIR}/tinystr.cpp
  ${TINYXML_SOURCE_DIR}/tinyxmlerror.cpp ${TINYXML_SOURCE_DIR}/tinyxmlparser.cpp)
target_include_directories(tinyxml SYSTEM PUBLIC ${TINYXML_SOURCE_DIR})
target_compile_definitions(tinyxml PUBLIC TIXML_USE_STL)
# Third-party code: its warnings are not ours to fix.
target_compile_options(tinyxml PRIVATE -w)
if(TOUCH_SANITIZE)
  target_compile_options(tinyxml PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
endif()
