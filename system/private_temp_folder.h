// A folder of its own for a program the elevated uninstaller runs from the user's
// temporary folder: new, named at random so that nobody can prepare it beforehand,
// writable only by SYSTEM and the administrators (system/folder_acl.h), and held
// open without delete sharing while its owner uses it, so that it cannot be renamed
// and replaced by a folder of someone else's.
#pragma once

#include <string>
#include <vector>

#include "system/win_handles.h"

namespace touch {

inline constexpr char16_t kPrivateTempPrefix[] = u"touch-uninstall-";

class PrivateTempFolder {
 public:
  // Creates <temp>\touch-uninstall-<GUID>; false when it cannot be made.
  bool Create();
  const std::u16string& path() const { return path_; }
  // Asks the system to delete the file placed in the folder, then the folder, at
  // the next restart: whatever ends the run, they do not stay for ever.
  void RemoveAtRestart(const std::u16string& file) const;

 private:
  std::u16string path_;
  UniqueFile held_;
};

// Removes the private folders that earlier runs left in the temporary folder (a run
// killed before it had removed its copy): each folder whose name begins with
// kPrivateTempPrefix, that is no link, that no running program uses, and that only
// the administrators may change (core/folder_trust.h, so that no ordinary program
// can have prepared it), with the files directly in it. A folder that holds a
// sub-folder stays. Returns the folders removed. The folder rule is
// AdministratorsOwnFolder; a test may stand in for it.
using FolderSecurityRule = bool (*)(void* securityDescriptor);
bool AdministratorsOwnFolder(void* securityDescriptor);
std::vector<std::u16string> RemoveStalePrivateFolders(FolderSecurityRule adminOnly = AdministratorsOwnFolder);

// Removes a running program's own copy and its private folder: at once where the
// system allows it, otherwise at the next restart. Only a program that runs from
// such a folder (its name begins with kPrivateTempPrefix) does anything.
void RemoveOwnPrivateCopy();

}  // namespace touch
