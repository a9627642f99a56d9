// The found entries' rule; see found_entries.h.
#include "core/found_entries.h"

#include "core/path_helpers.h"

namespace touch {
namespace {

// Searches depth first, comparing the whole relative path at every level, because a directory's
// name holds its full path and not just the last part.
bool HasDir(const std::vector<std::unique_ptr<PackageDir>>& dirs, std::u16string_view relative) {
  for (const auto& dir : dirs) {
    if (!dir) continue;
    if (SamePath(dir->name, relative) || HasDir(dir->subDirs, relative)) return true;
  }
  return false;
}

}  // namespace

FoundAction FoundEntryAction(const PackageTree& tree, const FoundEntry& entry, const std::vector<std::u16string>& own) {
  if (entry.relative.empty()) return FoundAction::MoveAside;
  // Must come before the folder test, or a link named like a package directory would be entered.
  if (entry.link) return FoundAction::MoveAside;
  if (entry.folder) return HasDir(tree.rootDirs, entry.relative) ? FoundAction::Enter : FoundAction::MoveAside;
  // Only files get this far, so a folder listed in own is not kept by it.
  for (const std::u16string& mine : own)
    if (SamePath(mine, entry.relative)) return FoundAction::Keep;
  return FoundAction::MoveAside;
}

}  // namespace touch
