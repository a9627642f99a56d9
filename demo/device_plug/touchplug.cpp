// touchplug: tells running programs that the simulated touch screen has just
// been plugged in. The demo and the window tests import the device's registry
// keys first (so that the setup API lists it); importing them sends nothing,
// so this program delivers the DBT_DEVICEARRIVAL that Windows would send.
// WM_DEVICECHANGE carries a pointer and cannot be posted: it is sent, to the
// window whose title is the first argument, or broadcast without one.
#include <windows.h>
#include <dbt.h>

#include <cstddef>
#include <cwchar>

namespace {

constexpr GUID kUsbDeviceInterface = {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
constexpr wchar_t kPath[] = L"\\\\?\\USB#VID_1A2B&PID_3C4D#0001#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";

struct ArrivalRecord {
  DEV_BROADCAST_DEVICEINTERFACE_W header;
  wchar_t rest[sizeof(kPath) / sizeof(wchar_t)];
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  ArrivalRecord record{};
  record.header.dbcc_size = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) + sizeof(kPath);
  record.header.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  record.header.dbcc_classguid = kUsbDeviceInterface;
  std::wmemcpy(record.header.dbcc_name, kPath, sizeof(kPath) / sizeof(wchar_t));
  const LPARAM lParam = reinterpret_cast<LPARAM>(&record);

  if (argc > 1) {
    HWND target = FindWindowW(nullptr, argv[1]);
    if (target == nullptr) return 2;
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(target, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, lParam, SMTO_ABORTIFHUNG, 5000, &result)
               ? 0
               : 1;
  }
  DWORD recipients = BSM_APPLICATIONS;
  return BroadcastSystemMessageW(BSF_FORCEIFHUNG, &recipients, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, lParam) > 0 ? 0 : 1;
}
