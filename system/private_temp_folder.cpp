// The uninstaller's private temporary folder.
#include "system/private_temp_folder.h"

#include <windows.h>
#include <objbase.h>

#include "core/path_helpers.h"
#include "core/text16.h"
#include "system/folder_acl.h"

namespace touch {

bool PrivateTempFolder::Create() {
  wchar_t temp[MAX_PATH] = {};
  const DWORD n = GetTempPathW(MAX_PATH, temp);
  if (n == 0 || n >= MAX_PATH) return false;
  std::u16string base = U(temp, n);
  while (base.size() > 3 && base.back() == u'\\') base.pop_back();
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
  wchar_t self[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return;
  const std::u16string program = U(self, n);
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
