// Full paths and the below-a-folder test on them.
#include "system/full_path.h"

#include <windows.h>

#include "core/path_scope.h"
#include "core/text16.h"
#include "system/win_handles.h"

namespace touch {

bool FullPathOf(const std::u16string& path, std::u16string& out) {
  if (path.empty()) return false;
  // "C:" alone would be drive C's current folder.
  const std::u16string asked = path.size() == 2 && path[1] == u':' ? path + u'\\' : path;
  wchar_t buffer[MAX_PATH] = {};
  const DWORD n = GetFullPathNameW(W(asked), MAX_PATH, buffer, nullptr);
  if (n == 0 || n > kMaxPathChars) return false;
  out = U(buffer, n);
  return true;
}

bool FullPathBelow(const std::u16string& path, const std::u16string& folder) {
  std::u16string fullPath, fullFolder;
  return FullPathOf(path, fullPath) && FullPathOf(folder, fullFolder) && LiesBelow(fullPath, fullFolder);
}

}  // namespace touch
