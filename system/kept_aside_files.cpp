// Listing the files kept aside in a folder, once per folder.
#include "system/kept_aside_files.h"

#include <windows.h>

#include "core/kept_aside.h"
#include "core/path_helpers.h"
#include "system/folder_entries.h"

namespace touch {

bool KeptAsideFiles::MayExist(const std::u16string& aside) {
  const std::u16string folder = CutLastComponent(aside);
  Listing& listing = folders_[PathKey(folder)];
  if (!listing.tried) {
    listing.tried = true;
    // A folder that cannot be read may hold anything.
    listing.listed = ForEachEntry(folder, u"*" + std::u16string(kKeptAsideSuffix),
                                  [&listing](const WIN32_FIND_DATAW&, const std::u16string& path) {
                                    listing.names.insert(PathKey(path));
                                  });
  }
  return !listing.listed || listing.names.count(PathKey(aside)) != 0;
}

}  // namespace touch
