# GDI+ bound at run time. gdiplus.dll is no KnownDLL on Windows 7, which the
# manifest names: in an import table the loader would look for it beside the
# program first, before its first statement can limit the search, and a
# gdiplus.dll planted beside setup.exe in a Downloads folder would run elevated.
# Delay-loaded, it is loaded at the first GDI+ call, after LimitDllSearchToSystemFolder,
# so from the system folder only. The import library comes from cmake/gdiplus.def
# (the exports of mingw's libgdiplus.a); mingw's delayimp supplies the loader.
if(WIN32)
  find_program(TOUCH_DLLTOOL NAMES i686-w64-mingw32-dlltool REQUIRED)
  set(_gdiplus_delay ${CMAKE_BINARY_DIR}/libgdiplus_delay.a)
  add_custom_command(OUTPUT ${_gdiplus_delay}
    COMMAND ${TOUCH_DLLTOOL} --input-def ${CMAKE_SOURCE_DIR}/cmake/gdiplus.def --dllname gdiplus.dll
            --kill-at --output-delaylib ${_gdiplus_delay}
    DEPENDS ${CMAKE_SOURCE_DIR}/cmake/gdiplus.def
    COMMENT "delay-import library of gdiplus.dll")
  add_custom_target(gdiplus_delay_lib DEPENDS ${_gdiplus_delay})
  add_library(gdiplus_delayed INTERFACE)
  add_dependencies(gdiplus_delayed gdiplus_delay_lib)
  target_link_libraries(gdiplus_delayed INTERFACE ${_gdiplus_delay} delayimp)
endif()
