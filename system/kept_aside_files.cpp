// Listing the files kept aside in a folder, once per folder.
#include "system/kept_aside_files.h"

#include <windows.h>

#include "core/kept_aside.h"
#include "core/path_helpers.h"
#include "system/win_handles.h"

namespace touch {

bool KeptAsideFiles::MayExist(const std::u16string& aside) {
  const std::u16string folder = CutLastComponent(aside);
  Listing& listing = folders_[PathKey(folder)];
  if (!listing.tried) {
    listing.tried = true;
    std::u16string pattern;
    WIN32_FIND_DATAW entry;
    UniqueFind find;
    DWORD error = ERROR_BAD_PATHNAME;
    if (JoinPath(pattern, {folder, u"*" + std::u16string(kKeptAsideSuffix)})) {
      find.reset(FindFirstFileW(W(pattern), &entry));
      error = GetLastError();
    }
    if (find) {
      listing.listed = true;
      do {
        std::u16string path;
        if (JoinPath(path, {folder, U(entry.cFileName)})) listing.names.insert(PathKey(path));
      } while (FindNextFileW(find.get(), &entry));
    } else {
      // Nothing of the form there is a listing too; any other failure is not.
      listing.listed = error == ERROR_FILE_NOT_FOUND;
    }
  }
  return !listing.listed || listing.names.count(PathKey(aside)) != 0;
}

}  // namespace touch
