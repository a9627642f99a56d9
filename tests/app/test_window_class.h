// The installer's window procedure under a window class of the test program's own,
// for tests that create the layered window themselves.
#pragma once

#include <windows.h>

#include "app/installer_window.h"

namespace touch::test {

// Registers the class once; a second call for the same name changes nothing.
inline HINSTANCE RegisterTestWindowClass(const wchar_t* className) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &InstallerWindow::WindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = className;
  RegisterClassExW(&wc);
  return wc.hInstance;
}

}  // namespace touch::test
