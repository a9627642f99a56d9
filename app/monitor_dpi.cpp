// Monitor DPI through shcore's GetDpiForMonitor, looked up at run time: the
// program also starts on Windows 7, which has no shcore.dll.
#include "app/monitor_dpi.h"

namespace touch {
namespace {

// GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y).
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
constexpr int kEffectiveDpi = 0;

std::uint32_t ScreenDpi() {
  HDC screen = GetDC(nullptr);
  if (!screen) return 96;
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<std::uint32_t>(dpi) : 96;
}

}  // namespace

std::uint32_t MonitorDpi(HMONITOR monitor) {
  // Only the system folder is searched: a shcore.dll beside setup.exe is not ours.
  // The library stays loaded for the life of the process, as the system's own
  // DLLs do.
  static const GetDpiForMonitorFn getDpi = []() -> GetDpiForMonitorFn {
    HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!shcore) return nullptr;
    return reinterpret_cast<GetDpiForMonitorFn>(reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
  }();
  UINT x = 0, y = 0;
  if (monitor && getDpi && SUCCEEDED(getDpi(monitor, kEffectiveDpi, &x, &y)) && x > 0) return x;
  return ScreenDpi();
}

}  // namespace touch
