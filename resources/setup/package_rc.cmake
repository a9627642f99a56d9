# cmake -DPACKAGE=file -DOUT=file.rc -P package_rc.cmake
# Writes the windres line that embeds the package: a bare container as RES_DATA
# 199, an envelope (it starts with the envelope's magic) as RES_DATA 200. Run at
# build time, because the sample package is made then.
file(READ "${PACKAGE}" _head LIMIT 8 HEX)
if(_head STREQUAL "8954504b0d0a1a0a")
  set(_id 200)
else()
  set(_id 199)
endif()
set(_line "// Generated from ${PACKAGE} by package_rc.cmake.\n${_id} RES_DATA \"${PACKAGE}\"\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" _old)
endif()
if(NOT _old STREQUAL _line)
  file(WRITE "${OUT}" "${_line}")
endif()
