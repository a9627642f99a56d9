// Reading a registry string; see registry_string.h.
#include "system/registry_string.h"

#include "core/text16.h"
#include "system/win_handles.h"

namespace touch {

bool ReadRegistryString(HKEY key, const wchar_t* name, std::u16string& out) {
  wchar_t buffer[kMaxPathChars + 1] = {};
  DWORD type = 0;
  DWORD bytes = sizeof(buffer);
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes) != ERROR_SUCCESS)
    return false;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
  const std::size_t units = bytes / sizeof(wchar_t);
  std::size_t length = 0;
  while (length < units && buffer[length] != L'\0') ++length;
  // A value that fills the whole buffer has no room left for its terminator.
  if (length == 0 || length > kMaxPathChars) return false;
  out = U(buffer, length);
  return true;
}

}  // namespace touch
