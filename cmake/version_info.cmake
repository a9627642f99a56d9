# Version information of every Windows program: one VERSIONINFO resource each, all
# from the one version number of the build (the project version) and the maker's
# names below. Deployment tools, the file's Properties and the elevation prompt read
# these strings.
set(TOUCH_COMPANY_NAME "Orvanel" CACHE STRING "CompanyName of every program's version information")
set(TOUCH_PRODUCT_NAME "Orvanel Touch Panel" CACHE STRING "ProductName of every program's version information")
set(TOUCH_COPYRIGHT "Copyright (C) 2026 Orvanel" CACHE STRING "LegalCopyright of every program's version information")

# touch_version_info(TARGET "File description"): the target's program gets the
# version resource, named after the target's output file.
function(touch_version_info target description)
  if(NOT WIN32)
    return()
  endif()
  set(TOUCH_FILE_DESCRIPTION "${description}")
  set(TOUCH_ORIGINAL_NAME "${target}.exe")
  # FILEVERSION holds four numbers; a version of fewer parts counts the rest as 0.
  foreach(_part MAJOR MINOR PATCH TWEAK)
    set(TOUCH_VERSION_${_part} "${PROJECT_VERSION_${_part}}")
    if(TOUCH_VERSION_${_part} STREQUAL "")
      set(TOUCH_VERSION_${_part} 0)
    endif()
  endforeach()
  set(_rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${CMAKE_SOURCE_DIR}/resources/version/version_info.rc.in ${_rc} @ONLY)
  target_sources(${target} PRIVATE ${_rc})
endfunction()
