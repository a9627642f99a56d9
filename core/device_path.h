// Recognises the touch device by the hardware-ID substring in a USB device
// interface path. Portable: the Win32 side (device_arrival.h) feeds it the
// paths from arrival notifications and from the setup API enumeration.
#pragma once

#include <string_view>

namespace touch {

// Vendor and product identifiers of the touch device, lower case.
inline constexpr std::u16string_view kTouchHardwareId = u"vid_1a2b&pid_3c4d";

// True when path contains the hardware-ID substring, comparing 'A'..'Z' as
// lower case and every other character exactly. Paths of any length are
// searched in place, so a long path cannot overrun a working buffer.
bool IsTouchDevicePath(std::u16string_view path);

}  // namespace touch
