// What becomes of the entries found in a product folder whose contents are not
// trusted: one that others than the administrators could change when the run
// found it (or that lay in a company folder they could), so that any user may
// have put a library or a program there for the service or a driver batch to
// load or run. Such entries do not stay where the product runs: each one that is
// not the run's own, and no folder that the package has there, is moved aside
// before the first file is written; the package's own folders are kept and what
// lies in them is decided entry by entry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/package_tree.h"

namespace touch {

enum class FoundAction {
  Keep,       // one of the run's own files (its install log, for one)
  Enter,      // a folder of the package, itself: its entries are decided one by one
  MoveAside,  // anything else: files of every kind, links, folders the package lacks
};

struct FoundEntry {
  std::u16string_view relative;  // below the product folder, "data\\sub\\x.ini"
  bool folder = false;
  bool link = false;  // a reparse point, or an entry that is not itself by its final path
};

// own: the run's own files below the product folder, relative as entries are.
// Names are compared without regard to letter case, as the file system does.
FoundAction FoundEntryAction(const PackageTree& tree, const FoundEntry& entry, const std::vector<std::u16string>& own);

}  // namespace touch
