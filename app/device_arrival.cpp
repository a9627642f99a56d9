// Device notifications and the setup API count of the touch device.
#include "app/device_arrival.h"

#include <dbt.h>
#include <setupapi.h>

#include <cstddef>
#include <memory>

#include "core/device_path.h"

namespace touch {
namespace {

// GUID_DEVINTERFACE_USB_DEVICE.
constexpr GUID kUsbDeviceInterface = {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};

// HDEVINFO is a plain pointer, so a unique_ptr to void can own the set and destroy it on whichever
// path the count returns.
struct DeviceInfoSetDeleter {
  void operator()(void* set) const { SetupDiDestroyDeviceInfoList(static_cast<HDEVINFO>(set)); }
};

}  // namespace

bool RegisterDeviceArrival(HWND window) {
  DEV_BROADCAST_DEVICEINTERFACE_W filter{};
  filter.dbcc_size = sizeof(filter);
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  filter.dbcc_classguid = kUsbDeviceInterface;
  // Never unregistered: the registration ends with the window.
  return RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE) != nullptr;
}

// Walks the interfaces by index and tests each path. One whose path cannot be read is skipped, not
// treated as an end to the count.
std::int32_t CountTouchDevices() {
  HDEVINFO raw = SetupDiGetClassDevsW(&kUsbDeviceInterface, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  // Failure is INVALID_HANDLE_VALUE, not null, so it is ruled out before the unique_ptr would take
  // it for a set to destroy.
  if (raw == INVALID_HANDLE_VALUE) return 0;
  std::unique_ptr<void, DeviceInfoSetDeleter> set(raw);

  std::int32_t count = 0;
  SP_DEVICE_INTERFACE_DATA iface{};
  iface.cbSize = sizeof(iface);
  for (DWORD index = 0; SetupDiEnumDeviceInterfaces(raw, nullptr, &kUsbDeviceInterface, index, &iface); ++index) {
    DWORD size = 0;
    // Called without a buffer only to learn the record's size in bytes, so its failure result is
    // expected; if no size comes back, the zero fails the next check.
    SetupDiGetDeviceInterfaceDetailW(raw, &iface, nullptr, 0, &size, nullptr);
    // Also keeps the unsigned subtraction for maxUnits from wrapping.
    if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) continue;
    // The record is a fixed part followed by the path; DWORD elements keep it aligned.
    std::unique_ptr<DWORD[]> buffer(new (std::nothrow) DWORD[(size + sizeof(DWORD) - 1) / sizeof(DWORD)]);
    if (!buffer) continue;
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.get());
    // The size of the fixed structure, not of the buffer; the call refuses other values.
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    if (!SetupDiGetDeviceInterfaceDetailW(raw, &iface, detail, size, nullptr, nullptr)) continue;
    // The path fills the rest of the record; search it only within those bytes.
    const std::size_t maxUnits = (size - offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath)) / sizeof(wchar_t);
    const auto* path = reinterpret_cast<const char16_t*>(detail->DevicePath);
    std::size_t n = 0;
    while (n < maxUnits && path[n] != 0) ++n;
    if (IsTouchDevicePath(std::u16string_view(path, n))) ++count;
  }
  return count;
}

// The view points into the message's own record, so use or copy it before the message has been
// handled.
std::u16string_view ArrivalInterfacePath(WPARAM event, LPARAM record) {
  if (event != DBT_DEVICEARRIVAL || record == 0) return {};
  // Device broadcast records share this header, so type and size can be checked before the longer
  // layout is assumed.
  const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(record);
  if (header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) return {};
  const DWORD fixed = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
  // The fixed part is 28 bytes: a record of 40 leaves (40 - 28) / 2 = 6 units, while one under 28
  // would wrap the subtraction.
  if (header->dbch_size <= fixed) return {};
  const auto* iface = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(record);
  const auto* name = reinterpret_cast<const char16_t*>(iface->dbcc_name);
  const std::size_t maxUnits = (header->dbch_size - fixed) / sizeof(wchar_t);
  std::size_t n = 0;
  while (n < maxUnits && name[n] != 0) ++n;
  return std::u16string_view(name, n);
}

}  // namespace touch
