// Deleting an installed file now or at the next restart.
#include "system/file_delete.h"

#include <windows.h>

#include "core/path_helpers.h"
#include "system/link_guard.h"
#include "system/win_handles.h"

namespace touch {

namespace {

// The entry at path itself, opened for access without following a link, when it
// lies below place; else nothing.
UniqueFile OpenEntryBelow(const std::u16string& path, DWORD access, const std::u16string& place) {
  UniqueFile entry(CreateFileW(W(path), access | FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (entry && (!HandleIsEntryAt(entry.get(), path, FileNameOf(path)) || !HandleLiesBelow(entry.get(), place)))
    entry.reset();
  return entry;
}

// Only the read-only bit goes, on the entry's own handle: the file is about to be
// deleted anyway, and a delete that still fails leaves it as it was otherwise.
void ClearReadOnly(const std::u16string& path, const std::u16string& place) {
  UniqueFile entry = OpenEntryBelow(path, FILE_WRITE_ATTRIBUTES, place);
  FILE_BASIC_INFO info{};
  if (!entry || !GetFileInformationByHandleEx(entry.get(), FileBasicInfo, &info, sizeof(info))) return;
  info.FileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
  if (info.FileAttributes == 0) info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  SetFileInformationByHandle(entry.get(), FileBasicInfo, &info, sizeof(info));
}

}  // namespace

FileDeletion DeleteInstalledFile(const std::u16string& path, WhenHeld held, const std::u16string& place) {
  const DWORD attributes = GetFileAttributesW(W(path));
  if (attributes == INVALID_FILE_ATTRIBUTES) return FileDeletion::Absent;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileDeletion::Failed;
  if (attributes & FILE_ATTRIBUTE_READONLY) ClearReadOnly(path, place);
  // Through a handle to the entry itself: a link goes as a link, never what it
  // points to (system/link_guard.h).
  if (DeleteEntryItself(path, place)) return FileDeletion::Deleted;
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return FileDeletion::Absent;
  // A held file is handed over only once it is known to be the one below place
  // (the attributes can be read while another program holds it).
  if (held == WhenHeld::DeleteAtRestart && OpenEntryBelow(path, 0, place) &&
      MoveFileExW(W(path), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT))
    return FileDeletion::AtRestart;
  // The read-only bit is not set again: the file stays either way, and a later
  // removal finds it easier to delete.
  return FileDeletion::Failed;
}

bool RemoveFolderAtRestart(const std::u16string& folder) {
  return MoveFileExW(W(folder), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}

}  // namespace touch
