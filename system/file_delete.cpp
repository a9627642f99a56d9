// Deleting an installed file now or at the next restart.
#include "system/file_delete.h"

#include <windows.h>

#include "system/link_guard.h"
#include "system/win_handles.h"

namespace touch {

FileDeletion DeleteInstalledFile(const std::u16string& path, WhenHeld held) {
  const DWORD attributes = GetFileAttributesW(W(path));
  if (attributes == INVALID_FILE_ATTRIBUTES) return FileDeletion::Absent;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileDeletion::Failed;
  // Only the read-only bit goes: the file is about to be deleted anyway, and a
  // delete that still fails leaves it as it was otherwise.
  if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(W(path), attributes & ~FILE_ATTRIBUTE_READONLY);
  // Through a handle to the entry itself: a link goes as a link, never what it
  // points to (system/link_guard.h).
  if (DeleteEntryItself(path)) return FileDeletion::Deleted;
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return FileDeletion::Absent;
  if (held == WhenHeld::DeleteAtRestart && MoveFileExW(W(path), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT))
    return FileDeletion::AtRestart;
  // The read-only bit is not set again: the file stays either way, and a later
  // removal finds it easier to delete.
  return FileDeletion::Failed;
}

bool RemoveFolderAtRestart(const std::u16string& folder) {
  return MoveFileExW(W(folder), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}

}  // namespace touch
