// The program entry of setup.exe: brings the installer up in a fixed order
// (title, GDI+, settings, the single-instance check, placement, window class and
// window, device notifications, the worker's window and run log, wizard) and runs
// the message loop.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace touch {

inline constexpr UINT kTitleStringId = 105;
inline constexpr WORD kWindowIconId = 107;
inline constexpr int kTitleUnits = 100;  // title and class-name buffers

// The class name: the title followed by "Class", within the 100-unit buffer.
std::u16string WindowClassName(std::u16string_view title);

// Registers the installer's window class under className.
bool RegisterMainWindowClass(HINSTANCE instance, const wchar_t* className);

// The whole program; returns the exit code of the quit message, 1603 (failed)
// when the window cannot be created, or 1618 when another copy is running.
int RunInstaller(HINSTANCE instance);

}  // namespace touch
