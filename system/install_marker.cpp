// The product key's note of an installation under way (see install_marker.h).
#include "system/install_marker.h"

#include <windows.h>

#include "core/path_helpers.h"
#include "core/text16.h"
#include "system/registry_string.h"
#include "system/win_handles.h"

namespace touch {
namespace {

// A key without values and sub-keys: no other note is in it.
bool IsEmptyKey(HKEY key) {
  DWORD subKeys = 0, values = 0;
  // A failed query counts as not empty, so ClearInstallMarker then keeps the key.
  return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr, nullptr,
                          nullptr, nullptr) == ERROR_SUCCESS &&
         subKeys == 0 && values == 0;
}

}  // namespace

bool WriteInstallMarker(const std::u16string& logPath) {
  UniqueKey key;
  // Opens the key if it exists already, and the value set below then replaces an earlier note.
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, W(kInstallMarkerKeyPath), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, key.put(), nullptr) != ERROR_SUCCESS)
    return false;
  // A REG_SZ size is in bytes and includes the closing null: a path of 20 characters gives 21 * 2
  // = 42.
  const DWORD bytes = static_cast<DWORD>((logPath.size() + 1) * sizeof(char16_t));
  return RegSetValueExW(key.get(), kPendingInstallLogValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(W(logPath)),
                        bytes) == ERROR_SUCCESS;
}

bool ReadInstallMarker(std::u16string& logPath) {
  UniqueKey key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, W(kInstallMarkerKeyPath), 0, KEY_READ, key.put()) != ERROR_SUCCESS)
    return false;
  return ReadRegistryString(key.get(), kPendingInstallLogValue, logPath);
}

void ClearInstallMarker(const std::u16string& logPath) {
  std::u16string noted;
  if (!ReadInstallMarker(noted) || !SamePath(noted, logPath)) return;
  UniqueKey key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, W(kInstallMarkerKeyPath), 0, KEY_ALL_ACCESS, key.put()) != ERROR_SUCCESS)
    return;
  // The result needs no check: a value that could not be deleted is still counted by IsEmptyKey,
  // and the key stays.
  RegDeleteValueW(key.get(), kPendingInstallLogValue);
  const bool empty = IsEmptyKey(key.get());
  // Windows removes a deleted key only once its last handle is closed, so this one is let go
  // first, after the emptiness test that needs it.
  key.reset();
  if (empty) RegDeleteKeyW(HKEY_LOCAL_MACHINE, W(kInstallMarkerKeyPath));
}

}  // namespace touch
