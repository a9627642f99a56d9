// The first call of every program of the product: libraries that the system loads
// on the program's behalf at run time (imm32, uxtheme, propsys, windowscodecs and
// the like, which are not in the import table) come from the system folder only,
// never from the program's own folder, which for setup.exe is usually a Downloads
// folder any program of the user can write to. The import tables hold KnownDLLs
// only, which the loader takes from the system folder whatever the search order.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

namespace touch {

// SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32), looked up at run time: a
// Windows 7 without update KB2533623 lacks it, and importing it would keep the
// program from starting there. Without it the current folder at least leaves the
// search order (SetDllDirectoryW with an empty string).
inline void LimitDllSearchToSystemFolder() {
  using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
  constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
  if (HMODULE kernel = GetModuleHandleW(L"kernel32.dll")) {
    auto set = reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (set && set(kSearchSystem32)) return;
  }
  SetDllDirectoryW(L"");
}

// Loads each library from the system folder by its full path, so that a later load
// by name, however it is made, finds it loaded. For the libraries that the system
// loads on a detour that may not follow the search order of the call above: GDI+
// delay-loads windowscodecs, which imports propsys, and Wine resolves those from the
// program's folder first. The modules stay loaded for the life of the process.
inline void PreloadSystemLibraries(std::initializer_list<const wchar_t*> names) {
  wchar_t folder[MAX_PATH] = {};
  const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return;
  for (const wchar_t* name : names) {
    std::wstring path = std::wstring(folder, n) + L"\\" + name;
    LoadLibraryW(path.c_str());
  }
}

}  // namespace touch
