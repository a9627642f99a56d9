// Hardware-ID test of device interface paths; see device_path.h.
#include "core/device_path.h"

#include "core/text16.h"

namespace touch {

bool IsTouchDevicePath(std::u16string_view path) {
  const std::size_t n = kTouchHardwareId.size();
  if (path.size() < n) return false;
  for (std::size_t start = 0; start + n <= path.size(); ++start) {
    std::size_t k = 0;
    while (k < n && AsciiLower(path[start + k]) == kTouchHardwareId[k]) ++k;
    if (k == n) return true;
  }
  return false;
}

}  // namespace touch
