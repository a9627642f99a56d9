// A folder of its own for a program the elevated uninstaller runs from the user's
// temporary folder: new, named at random so that nobody can prepare it beforehand,
// writable only by SYSTEM and the administrators (system/folder_acl.h), and held
// open without delete sharing while its owner uses it, so that it cannot be renamed
// and replaced by a folder of someone else's.
#pragma once

#include <string>

#include "system/win_handles.h"

namespace touch {

inline constexpr char16_t kPrivateTempPrefix[] = u"touch-uninstall-";

class PrivateTempFolder {
 public:
  // Creates <temp>\touch-uninstall-<GUID>; false when it cannot be made.
  bool Create();
  const std::u16string& path() const { return path_; }

 private:
  std::u16string path_;
  UniqueFile held_;
};

// Removes a running program's own copy and its private folder: at once where the
// system allows it, otherwise at the next restart. Only a program that runs from
// such a folder (its name begins with kPrivateTempPrefix) does anything.
void RemoveOwnPrivateCopy();

}  // namespace touch
