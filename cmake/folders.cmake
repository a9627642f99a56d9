# How the source folders join the build.

# Adds every sub-folder that has a CMakeLists.txt, in name order.
function(touch_add_subfolders)
  file(GLOB _dirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _dirs)
  foreach(d ${_dirs})
    if(IS_DIRECTORY ${d} AND EXISTS ${d}/CMakeLists.txt)
      add_subdirectory(${d})
    endif()
  endforeach()
endfunction()

# Includes every *.cmake fragment beside the calling CMakeLists.txt: each module
# group of a subsystem lists its sources in a fragment of its own. A macro, so the
# fragments run in the folder's own scope.
macro(touch_include_fragments)
  file(GLOB _parts ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _parts)
  foreach(_part ${_parts})
    include(${_part})
  endforeach()
endmacro()
