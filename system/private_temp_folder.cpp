// The uninstaller's private temporary folder.
#include "system/private_temp_folder.h"

#include <windows.h>
#include <aclapi.h>
#include <objbase.h>

#include "core/path_helpers.h"
#include "core/text16.h"
#include "system/file_delete.h"
#include "system/folder_acl.h"
#include "system/folder_trust_win.h"
#include "system/link_guard.h"
#include "system/own_program.h"

namespace touch {

namespace {

// The temporary folder without its trailing backslash; false when it has none.
bool TempFolder(std::u16string& out) {
  wchar_t temp[MAX_PATH] = {};
  const DWORD n = GetTempPathW(MAX_PATH, temp);
  if (n == 0 || n >= MAX_PATH) return false;
  out = U(temp, n);
  while (out.size() > 3 && out.back() == u'\\') out.pop_back();
  return true;
}

// Removes one left-over folder, held exclusively while it is judged and emptied.
bool RemoveStaleFolder(const std::u16string& folder, FolderSecurityRule adminOnly) {
  constexpr DWORD kFlags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
  // Without any sharing, a folder that a running copy uses (its current folder,
  // or the installed copy holding it) cannot be opened: it is left to its run.
  if (!UniqueFile(CreateFileW(W(folder), DELETE | FILE_LIST_DIRECTORY, 0, nullptr, OPEN_EXISTING, kFlags, nullptr)))
    return false;
  // Held while it is judged and emptied, without delete sharing, so that nobody
  // renames or replaces it meanwhile; its listing needs read and write sharing.
  UniqueFile held(CreateFileW(W(folder), READ_CONTROL | FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, kFlags, nullptr));
  if (!held) return false;
  const DWORD attributes = GetFileAttributesW(W(folder));
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
      (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return false;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(held.get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr,
                      nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
    return false;
  const UniqueLocal owned(descriptor);
  if (!adminOnly(descriptor)) return false;

  std::vector<std::u16string> files;
  WIN32_FIND_DATAW found{};
  std::u16string pattern;
  if (!JoinPath(pattern, {folder, u"*"})) return false;
  {
    UniqueFind find(FindFirstFileW(W(pattern), &found));
    if (!find) return false;
    do {
      const std::u16string name = U(found.cFileName);
      if (name == u"." || name == u"..") continue;
      // Anything but plain files is not what a run puts there.
      if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) return false;
      std::u16string file;
      if (!JoinPath(file, {folder, name})) return false;
      files.push_back(std::move(file));
    } while (FindNextFileW(find.get(), &found));
  }
  // The files go only from the folder that is held.
  std::u16string place;
  if (!FinalPathOfHandle(held.get(), place)) return false;
  for (const std::u16string& file : files)
    if (DeleteInstalledFile(file, WhenHeld::Leave, place) == FileDeletion::Failed) return false;
  held.reset();
  return RemoveDirectoryW(W(folder)) != 0;
}

}  // namespace

bool AdministratorsOwnFolder(void* securityDescriptor) {
  FolderSecurity security;
  return ReadFolderSecurity(securityDescriptor, security) && FolderChanger(security, TrustedAccounts()).empty();
}

std::vector<std::u16string> RemoveStalePrivateFolders(FolderSecurityRule adminOnly) {
  std::vector<std::u16string> removed;
  std::u16string temp, pattern;
  if (!TempFolder(temp) || !JoinPath(pattern, {temp, std::u16string(kPrivateTempPrefix) + u"*"})) return removed;
  std::vector<std::u16string> candidates;
  {
    WIN32_FIND_DATAW found{};
    UniqueFind find(FindFirstFileW(W(pattern), &found));
    if (!find) return removed;
    do {
      const std::u16string name = U(found.cFileName);
      std::u16string folder;
      if (name.rfind(kPrivateTempPrefix, 0) != 0 || !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
          (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || !JoinPath(folder, {temp, name}))
        continue;
      candidates.push_back(std::move(folder));
    } while (FindNextFileW(find.get(), &found));
  }
  for (const std::u16string& folder : candidates)
    if (RemoveStaleFolder(folder, adminOnly)) removed.push_back(folder);
  return removed;
}

void PrivateTempFolder::RemoveAtRestart(const std::u16string& file) const {
  // Both are only requests: a run that ends normally removes them itself.
  MoveFileExW(W(file), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  MoveFileExW(W(path_), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

bool PrivateTempFolder::Create() {
  std::u16string base;
  if (!TempFolder(base)) return false;
  GUID guid{};
  wchar_t text[40] = {};
  if (FAILED(CoCreateGuid(&guid)) || StringFromGUID2(guid, text, 40) == 0) return false;
  std::u16string path;
  if (!JoinPath(path, {base, std::u16string(kPrivateTempPrefix) + U(text)})) return false;
  UniqueLocal security = InstallFolderSecurity();
  if (!security) return false;
  SECURITY_ATTRIBUTES attributes{sizeof(attributes), security.get(), FALSE};
  // A folder of that name already there is not this one: it is never reused.
  if (!CreateDirectoryW(W(path), &attributes)) return false;
  held_.reset(CreateFileW(W(path), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                          FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  path_ = std::move(path);
  return true;
}

void RemoveOwnPrivateCopy() {
  std::u16string program;
  if (!OwnProgramPath(program)) return;
  const std::u16string folder = CutLastComponent(program);
  if (FileNameOf(folder).rfind(kPrivateTempPrefix, 0) != 0) return;
  if (DeleteFileW(W(program)) && RemoveDirectoryW(W(folder))) return;
  // A running program's file cannot go while it runs: the system deletes the file
  // and then its emptied folder when it restarts. The folder lets nobody but the
  // administrators write meanwhile.
  MoveFileExW(W(program), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  MoveFileExW(W(folder), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

}  // namespace touch
