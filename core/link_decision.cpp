// The link decisions; see link_decision.h.
#include "core/link_decision.h"

#include "core/path_helpers.h"
#include "core/path_scope.h"

namespace touch {

bool IsEntryItself(const EntryView& entry) {
  if (entry.attributes & kReparsePointAttribute) return false;
  if (entry.finalPath.empty() || entry.folderFinal.empty() || entry.name.empty()) return false;
  std::u16string_view folder = entry.folderFinal;
  // A drive's root is the one folder whose final path ends in a backslash.
  if (folder.back() == u'\\') folder.remove_suffix(1);
  const std::u16string_view path = entry.finalPath;
  return path.size() == folder.size() + 1 + entry.name.size() && path[folder.size()] == u'\\' &&
         SamePath(path.substr(0, folder.size()), folder) && SamePath(path.substr(folder.size() + 1), entry.name);
}

bool FinalPathInPlace(std::u16string_view finalPath, std::u16string_view place) {
  if (place.empty()) return true;
  return !finalPath.empty() && LiesBelow(finalPath, place);
}

}  // namespace touch
