// Where a package file or directory lies on disk: below the tree's extraction root,
// the directory's name (its full relative path) and the file's name, joined by
// single backslashes. The install worker writes and logs files at these paths.
#pragma once

#include <string>

#include "core/package_tree.h"

namespace touch {

// root\dir\name for a file in a directory, root\name for a root file. False, with
// out unchanged, when the path would exceed 259 characters or the file has no tree.
bool DiskPathOf(const PackageFile& file, std::u16string& out);
// The same path for the status line and the error box when it is too long to exist:
// the window cuts what it shows, nothing is created under it.
std::u16string ShownPathOf(const PackageFile& file);
// root\dir. False, with out unchanged, when the path would exceed 259 characters.
bool DiskPathOf(const PackageTree& tree, const PackageDir& dir, std::u16string& out);

}  // namespace touch
