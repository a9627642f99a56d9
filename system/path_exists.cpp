// Existence tests on GetFileAttributesW.
#include "system/path_exists.h"

#include "system/win_handles.h"

namespace touch {

// A query that fails for another reason, such as denied access, also gives false, so false does
// not prove the name free.
bool PathExists(const std::u16string& path) { return GetFileAttributesW(W(path)) != INVALID_FILE_ATTRIBUTES; }

bool FileExists(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(W(path));
  // A junction carries the directory bit itself, so it is no file here.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace touch
