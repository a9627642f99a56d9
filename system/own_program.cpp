// The running program's path; see own_program.h.
#include "system/own_program.h"

#include "core/text16.h"
#include "system/win_handles.h"

namespace touch {

bool OwnProgramPath(std::u16string& out) {
  // One unit more than the longest path kept: a path that fills the buffer was cut.
  wchar_t path[kMaxPathChars + 2] = {};
  const DWORD n = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(kMaxPathChars + 2));
  if (n == 0 || n > kMaxPathChars) return false;
  out = U(path, n);
  return true;
}

}  // namespace touch
