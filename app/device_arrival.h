// How the window learns that the touch device is present: arrival notifications
// for USB device interfaces, and a count of the matching interfaces present now.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

namespace touch {

// Registers window for arrivals of USB device interfaces. The registration lasts
// as long as the window; the notification handle is not kept.
bool RegisterDeviceArrival(HWND window);

// The number of present USB device interfaces whose path names the touch device;
// 0 when none or when the enumeration cannot start.
std::int32_t CountTouchDevices();

// The interface path of a WM_DEVICECHANGE arrival, bounded by the record's own
// size: empty unless wParam is DBT_DEVICEARRIVAL and the record is a device
// interface record. Never reads past dbcc_size.
std::u16string_view ArrivalInterfacePath(WPARAM event, LPARAM record);

}  // namespace touch
