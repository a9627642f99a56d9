// The DPI of a monitor, for the window's scale. Windows 8.1 and later report each
// monitor's own DPI to a per-monitor aware program (its manifest says so); older
// systems have one DPI for the whole screen.
#pragma once

#include <windows.h>

#include <cstdint>

namespace touch {

// The effective DPI of monitor, or the screen's DPI where the system has no
// per-monitor answer; 96 when neither can be read.
std::uint32_t MonitorDpi(HMONITOR monitor);

}  // namespace touch
